#pragma once
#include <QFont>
#include <QString>

namespace pellex {

// The proportional Japanese Gothic face the dialog is designed with.
QString JapaneseGothicFamily();

// Registers the installed proportional Japanese Gothic fonts as stand-ins for
// the design face, which Linux systems rarely have. Safe to call repeatedly.
void InstallJapaneseGothicSubstitutes();

// The design face at the given size.
QFont JapaneseGothicFont(qreal pointSize, bool bold);

}  // namespace pellex
