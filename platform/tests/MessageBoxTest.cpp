/*
 * Checks that ShowMessage reaches a CMessageRecorder without being handed one: the recorder that
 * is alive stores each request and supplies the answer. Queued answers are used up first; after
 * that a Yes/No question gets No, as SafeAnswer gives for those buttons.
 */
#include "MessageBox.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

TEST(MessageBox, RecorderKeepsTextsAndAnswers) {
    CMessageRecorder recorder;
    recorder.Answer(MsgAnswer::Yes);
    EXPECT_EQ(ShowMessage("WARNING: This will delete the observation.\nContinue?", MsgIcon::Warning,
                          MsgButtons::YesNo),
              MsgAnswer::Yes);
    // With no queued answer the safe one is given.
    EXPECT_EQ(ShowMessage("Delete?", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(ShowMessage("Unable to open file\n\"x\""), MsgAnswer::Ok);
    // Calls are recorded whether their answer was queued or not.
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(recorder.Texts()[2], "Unable to open file\n\"x\"");
}

TEST(MessageBox, RecordersNestAndRestore) {
    CMessageRecorder outer;
    {
        // Takes over from outer for this block only; its end must hand recording back, or "outer"
        // below would be missed.
        CMessageRecorder inner;
        ShowMessage("inner");
        EXPECT_EQ(inner.Count(), 1u);
    }
    ShowMessage("outer");
    // One, not two: "inner" was not passed on to the outer recorder.
    ASSERT_EQ(outer.Count(), 1u);
    EXPECT_EQ(outer.Texts()[0], "outer");
}

TEST(MessageBox, SafeAnswers) {
    EXPECT_EQ(SafeAnswer(MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(SafeAnswer(MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(SafeAnswer(MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(SafeAnswer(MsgButtons::YesNoCancel), MsgAnswer::Cancel);
}

TEST(MessageBox, DefaultButtonTravelsWithTheRequest) {
    CMessageRecorder recorder;
    ShowMessage("WARNING: Discard?", MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No);
    ShowMessage("Plain");
    ASSERT_EQ(recorder.Count(), 2u);
    // Has to stop the test here, as the next line dereferences the optional.
    ASSERT_TRUE(recorder.Messages()[0].defaultAnswer.has_value());
    EXPECT_EQ(*recorder.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_FALSE(recorder.Messages()[1].defaultAnswer.has_value());
}
