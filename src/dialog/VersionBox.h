#pragma once
#include <QString>

class QWidget;

namespace pellex {

// Narrow literal so that the text can also be found in the built binary.
inline constexpr char kVersionTitle[] = "Vantor Screen Saver for win95 ver 1.2";

// The author's four contact lines (credit, e-mail, web address, note), joined
// by a bare carriage return, as the box has always been built.
QString VersionMessage();

// The message as the platform's message box shows it: a bare carriage return
// breaks no line on Linux, so each one becomes a line feed.
QString VersionMessageForDisplay();

// The modal information box with the single button OK; returns when closed.
void ShowVersionBox(QWidget* parent);

}  // namespace pellex
