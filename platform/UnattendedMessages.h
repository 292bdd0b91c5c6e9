// While the program ends without anyone to answer (the desktop session is ending, or the program
// was told to stop), no message box is shown: every text goes to stderr and every question gets
// its safe answer (SafeAnswer, MessageBox.h), whatever handler is installed. Code whose safe
// answer would lose the user's work asks MessagesUnattended() and takes the way that keeps it
// instead of asking.
//
// The end may also come while a question is open: the box is closed as its Escape would close
// it, and the question returns with MessagesUnattended() true. Such code therefore asks again
// after its question returns, and then takes the same way that keeps the work, whatever the
// answer said.
#pragma once

void SetMessagesUnattended(bool unattended);
bool MessagesUnattended();
