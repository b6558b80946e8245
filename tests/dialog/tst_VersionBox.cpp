/*
 * Checks the version text in its raw and display forms, then the message box that shows it. The
 * first test derives the display form from the raw one, and the second compares the live box's
 * text with that display form.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "dialog/VersionBox.h"

using namespace pellex;

class tst_VersionBox : public QObject {
    Q_OBJECT

private slots:
    void messageIsFourLinesJoinedByCarriageReturns();
    void boxShowsTitleAndFourLines();
};

void tst_VersionBox::messageIsFourLinesJoinedByCarriageReturns()
{
    const QString message = VersionMessage();
    QVERIFY(!message.contains(u'\n'));
    const QStringList lines = message.split(u'\r');
    // A failed compare returns from the test here, so the indexing below stays in range.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QLatin1String("programed by ")));
    QVERIFY(lines[0].size() > QLatin1String("programed by ").size());
    QVERIFY(lines[1].startsWith(QLatin1String("E-mail:")));
    QVERIFY(lines[1].contains(u'@'));
    QVERIFY(!lines[1].contains(u' '));
    QVERIFY(lines[2].startsWith(QLatin1String("URL=http")));
    QVERIFY(!lines[2].contains(u' '));
    QVERIFY(lines[3].startsWith(u'(') && lines[3].endsWith(u')'));

    // The display form differs only in its separator: "a\rb" becomes "a\nb".
    QCOMPARE(VersionMessageForDisplay(), lines.join(u'\n'));
}

void tst_VersionBox::boxShowsTitleAndFourLines()
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Queued before the blocking call below, this fires inside the box's own event loop, while the
    // captured locals are still alive.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // The click ends the modal loop, so everything is copied out first.
        box->button(QMessageBox::Ok)->click();
    });
    ShowVersionBox(nullptr);  // returns once the timer has closed it

    QCOMPARE(title, QStringLiteral("Vantor Screen Saver for win95 ver 1.2"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(text.split(u'\n').size(), 4);
    QCOMPARE(text, VersionMessageForDisplay());
}

QTEST_MAIN(tst_VersionBox)
#include "tst_VersionBox.moc"
