#include "SatelliteUiSupport.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QLabel>
#include <QLocale>

MonthNames LocaleMonthNames() {
    MonthNames names;
    const QLocale locale = QLocale::system();
    for (int m = 1; m <= 12; ++m)
        names[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    return names;
}

SatelliteUnits ReadSatelliteUnits() {
    SatelliteUnits u;
    u.speed = GetProfileInt("EarthSat", "SatSpeed", 0);
    u.distance = GetProfileInt("EarthSat", "SatDistance", 0);
    u.age = GetProfileInt("EarthSat", "SatAge", 30);
    u.ageWarn = GetProfileInt("EarthSat", "SatAgeWarn", 1);
    return u;
}

ElementAgeCheck AgeCheck() {
    const SatelliteUnits u = ReadSatelliteUnits();
    ElementAgeCheck check;
    check.warn = u.ageWarn != 0;
    check.maxAgeDays = u.age;
    check.ask = [](int days) {
        const std::string text = StrFormat(
            "The date for which Corvex is about to calculate\na satellite position is %1d days from the "
            "\"epoch\"\nof the orbital elements for that satellite. This may\nresult in a very inaccurate "
            "position.\n\nDo you wish to proceed with the calculation?",
            days);
        return ShowMessage(text, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
    };
    return check;
}

std::string NoSatellitesText() {
    const std::string address = GetProfileString("Download", "URLSatellite", "");
    const std::string from = address.empty()
                                 ? ";\nits address is set in File > Preferences > Download Addresses..."
                                 : ",\nwhich takes them from " + address;
    return "No satellites are loaded: their orbits come from a file of two-line elements.\n"
           "Open one with Tools > Satellites > Load Elements..., or download current elements\n"
           "with Tools > Download Data... (Download Satellites)" +
           from;
}

QLabel* MakeNoSatellitesNote(QWidget* parent, bool listEmpty) {
    // The lines of the message become one paragraph, wrapped to the page.
    auto* note = new QLabel(QString::fromStdString(NoSatellitesText()).replace('\n', ' '), parent);
    note->setObjectName("noSatellites");
    note->setWordWrap(true);
    note->setVisible(listEmpty);
    return note;
}

void AskForSatellite(bool listEmpty) {
    if (listEmpty)
        ShowMessage(NoSatellitesText(), MsgIcon::Information);
    else
        ShowMessage(kSelectSatellite, MsgIcon::Error);
}
