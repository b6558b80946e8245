/*
 * Builds the dialog's fonts from one family name, for which Qt is told the families that may stand
 * in.
 */
#include "dialog/JapaneseFont.h"

#include <QStringList>

namespace pellex {

QString JapaneseGothicFamily() { return QStringLiteral("ＭＳ Ｐゴシック"); }

void InstallJapaneseGothicSubstitutes()
{
    // Proportional faces first: the design face is proportional.
    QFont::insertSubstitutions(JapaneseGothicFamily(), {
                                                           QStringLiteral("IPAPGothic"),
                                                           QStringLiteral("VL PGothic"),
                                                           QStringLiteral("Noto Sans CJK JP"),
                                                           QStringLiteral("IPAGothic"),
                                                       });
}

QFont JapaneseGothicFont(qreal pointSize, bool bold)
{
    // Repeated on each call, so that no caller has to register the substitutes first.
    InstallJapaneseGothicSubstitutes();
    QFont font(JapaneseGothicFamily());
    // The size may have a fraction, such as the 8.25 points of the dialog's option buttons.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace pellex
