/*
 * Drives the settings dialog through its real widgets over a store in memory and checks layout,
 * loading, OK, Cancel, preview and the version box. Tests usually preset stored texts, open the
 * dialog through Fixture, edit or click controls by object name, and then look at what reached the
 * store, the preview runner or the message sink. Presets have to come before Open, because the
 * dialog reads the store while it is being opened. The data slots hold the rounding and range
 * rules that OK and Preview share.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "RecordingStore.h"
#include "dialog/VersionBox.h"
#include "dialog/SettingsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

using namespace pellex;
using pellex::test::RecordingStore;

namespace {

// Every key the dialog writes, in the order it writes them.
const QStringList kWriteOrder{"LineWidth", "Diameter", "Speed",       "Number",   "RStep",      "GStep",
                              "BStep",     "OverDraw", "ChangeAngle", "DrawMode", "ChangeMode", "Rule"};

// The dialog over a recording store, with the messages for the user
// collected instead of shown.
struct Fixture {
    // The order of these members matters: store is built on backend and dialog on store, and
    // destruction runs the other way, so the dialog goes before the things it refers to.
    RecordingStore backend;
    SettingsStore store{backend};
    std::unique_ptr<SettingsDialog> dialog;
    QStringList messages;

    // Loading happens in the constructor, before the sink is set, so a problem met while loading
    // cannot reach messages by itself. The sink captures this, so a Fixture must stay where it is
    // once opened.
    SettingsDialog& Open()
    {
        dialog = std::make_unique<SettingsDialog>(store);
        dialog->SetMessageSink([this](const QString& text) { messages << text; });
        return *dialog;
    }
    // A missing or renamed control ends the whole run through qFatal, so callers can use the
    // result without a null check. The dialog must have been opened first.
    template <typename T = QWidget>
    T* Find(const QString& name) const
    {
        T* widget = dialog->findChild<T*>(name);
        if (!widget) qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QComboBox* Box(const QString& name) const { return Find<QComboBox>(name); }
    void ClickOk() const { QTest::mouseClick(Find<QPushButton>("cmdOK"), Qt::LeftButton); }
    // Preview with a runner that records what it was given.
    std::vector<Settings> Preview()
    {
        // The runner writes into this local vector by reference, which is why it is taken away
        // again before the return. Preview is the last entry of the menu bar, and trigger() runs
        // its handler before it returns, so runs is complete by then. An empty result means that
        // the dialog refused to run.
        std::vector<Settings> runs;
        dialog->SetPreviewRunner([&runs](const Settings& settings) { runs.push_back(settings); });
        Find<QMenuBar>("menuBar")->actions().last()->trigger();
        dialog->SetPreviewRunner({});
        return runs;
    }
    // A snapshot by object name, for comparing the dialog before and after an action. Push buttons
    // are left out because they are not checkable.
    QMap<QString, QString> Entries() const
    {
        QMap<QString, QString> entries;
        for (const auto* box : dialog->findChildren<QComboBox*>()) entries[box->objectName()] = box->currentText();
        for (const auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isCheckable()) entries[button->objectName()] = QString::number(button->isChecked());
        }
        return entries;
    }
    QStringList WrittenKeys() const
    {
        QStringList keys;
        for (const auto& [key, text] : backend.Writes()) keys << QString::fromStdString(key);
        return keys;
    }
    // A missing key gives a null QString, which compares equal to an empty one. A comparison with
    // "" therefore does not show that the key was stored.
    QString Stored(const char* key) const
    {
        const auto it = backend.Values().find(key);
        return it == backend.Values().end() ? QString() : QString::fromStdString(it->second);
    }
};

// Turns the settings into texts so that two sets can be compared in one step and a failure shows
// the field that differs. Nine significant digits are enough to keep any two different float
// values apart. The two modes appear as their numbers, as they are stored.
QStringList Fields(const Settings& s)
{
    return {QStringLiteral("LineWidth=%1").arg(s.LineWidth),
            QStringLiteral("Diameter=%1").arg(double(s.Diameter), 0, 'g', 9),
            QStringLiteral("Speed=%1").arg(s.Speed),
            QStringLiteral("Rule=%1").arg(QString::fromStdString(s.Rule)),
            QStringLiteral("Number=%1").arg(s.Number),
            QStringLiteral("Steps=%1,%2,%3").arg(s.RStep).arg(s.GStep).arg(s.BStep),
            QStringLiteral("OverDraw=%1").arg(s.OverDraw),
            QStringLiteral("ChangeAngle=%1").arg(s.ChangeAngle),
            QStringLiteral("DrawMode=%1").arg(int(s.Draw)),
            QStringLiteral("ChangeMode=%1").arg(int(s.Colors))};
}

// loadOnEmptyStore pairs this list with its defaults by index, so both must keep the same order.
// It is not the order of writing, where Diameter comes before Speed.
const QStringList kNumericBoxes{"cboLineWidth", "cboSpeed", "cboDiameter", "cboNumber",
                                "cboStep0",     "cboStep1", "cboStep2"};

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it fills the table of the slot it is named after, which then runs once for
// each row.
class tst_SettingsDialog : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at separate test directories, so code that asks it for a
    // place does not touch the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void windowIsAFixedModalDialog();
    void tabOrderFollowsTheLayout();
    void japaneseCaptionsHaveGlyphs();

    void loadOnEmptyStore();
    void loadShowsStoredTextsAsTheyStand();
    void loadSelectsOptions_data();
    void loadSelectsOptions();
    void checkBoxesShowAndStoreStates_data();
    void checkBoxesShowAndStoreStates();
    void greyedCheckBoxOnlyChecksAndUnchecks();
    void storedTextThatIsNoNumberStillOpens_data();
    void storedTextThatIsNoNumberStillOpens();

    void okClampsBoxes_data();
    void okClampsBoxes();
    void okWritesEveryKeyButInitInOrder();
    void okOnAStoreNeverInitialisedSurvivesTheFirstRun_data();
    void okOnAStoreNeverInitialisedSurvivesTheFirstRun();
    void cancelEscapeAndFrameCloseWriteNothing_data();
    void cancelEscapeAndFrameCloseWriteNothing();
    void badNumberWritesNothingAndKeepsEntries_data();
    void badNumberWritesNothingAndKeepsEntries();
    void badNumberMessageShowsInAWarningBox();
    void storeErrorKeepsDialogOpen();

    void previewRunsWhatOkWouldStore_data();
    void previewRunsWhatOkWouldStore();
    void previewOfBadNumberTellsAsOkDoesAndDoesNotRun();

    void versionMenuShowsVersionBox();
};

// ---------------------------------------------------------------- layout

void tst_SettingsDialog::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");  // left, top, width, height within the container
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");  // 0: the dialog's own font
    QTest::addColumn<bool>("bold");

    // The row name is also the object name of the control, and the test finds the control by it.
    // Positions are in twips, 1440 to the inch: at 96 dpi 15 twips make one pixel, so cboLineWidth
    // at 720, 120 sits at 48, 8 below the menu bar.
    const auto row = [](const char* name, const char* container, QRect twips, const QString& caption, double points,
                        bool bold) { QTest::newRow(name) << QString(container) << twips << caption << points << bold; };
    row("lbl1", "form", {0, 120, 870, 255}, "Width", 12, true);
    row("cboLineWidth", "form", {720, 120, 855, 300}, "", 0, false);
    row("Label1", "form", {1680, 120, 735, 255}, "Speed", 12, true);
    row("cboSpeed", "form", {2400, 120, 855, 300}, "", 0, false);
    row("Label2", "form", {0, 600, 870, 255}, "Diameter", 9, true);
    row("cboDiameter", "form", {840, 600, 855, 300}, "", 0, false);
    row("Label3", "form", {1800, 600, 975, 255}, "Number", 12, true);
    row("cboNumber", "form", {2760, 600, 735, 300}, "", 0, false);
    row("Frame1", "form", {120, 960, 3135, 1335}, "Line Color Change Step", 0, false);
    row("optAuto", "Frame1", {120, 360, 735, 255}, "Auto", 8.25, true);
    row("optAuto2", "Frame1", {840, 240, 855, 255}, "Auto2", 8.25, true);
    row("optManual", "Frame1", {1320, 480, 975, 255}, "Manual", 8.25, true);
    row("optConst", "Frame1", {2160, 240, 855, 255}, "Const", 8.25, true);
    row("Frame2", "Frame1", {0, 600, 3135, 735}, "Manual Setting", 0, false);
    // This box is inside Frame2, while the other two step boxes are children of the form, and yet
    // they form one row: 960 for Frame1, 600 for Frame2 and 240 here add up to the 1800 of
    // cboStep1 and cboStep2. Moving a frame moves this box but not the other two.
    row("cboStep0", "Frame2", {120, 240, 975, 360}, "", 12, true);
    row("cboStep1", "form", {1200, 1800, 975, 360}, "", 12, true);
    row("cboStep2", "form", {2160, 1800, 975, 360}, "", 12, true);
    row("chkOverDraw", "form", {120, 2400, 1065, 330}, "OverDraw", 0, false);
    row("chkChangeAngle", "form", {1560, 2400, 1695, 255}, "Change Angle", 0, false);
    row("frameDrawMode", "form", {120, 2880, 1935, 615}, "ドローモード", 0, false);
    row("optNormalDraw", "frameDrawMode", {120, 240, 960, 330}, "通常", 0, false);
    row("optAbnormalDraw", "frameDrawMode", {1080, 240, 750, 330}, "Ｘｏｒ", 0, false);
    row("Label4", "form", {2520, 2880, 615, 255}, "Rule", 12, true);
    row("cboRule", "form", {2160, 3120, 1335, 300}, "", 0, false);
    row("cmdOK", "form", {120, 3720, 1095, 375}, "OK", 9, true);
    row("cmdCancel", "form", {2160, 3720, 1095, 375}, "Cancel", 9, true);
}

void tst_SettingsDialog::controlsSitAtTheirPlaces()
{
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(bool, bold);

    Fixture f;
    SettingsDialog& dialog = f.Open();
    QWidget* control = f.Find(QTest::currentDataTag());
    const bool onForm = container == "form";
    QCOMPARE(control->parentWidget()->objectName(), onForm ? QString("frmSetting") : container);

    const double perTwipX = dialog.logicalDpiX() / 1440.0;
    const double perTwipY = dialog.logicalDpiY() / 1440.0;
    // The menu bar takes the top of the window, so controls placed directly on the form are
    // shifted down by its height. Controls in a frame move with the frame and need no shift of
    // their own.
    const int menuHeight = onForm ? f.Find<QMenuBar>("menuBar")->height() : 0;
    const QRect expected(qRound(twips.x() * perTwipX), qRound(twips.y() * perTwipY) + menuHeight,
                         qRound(twips.width() * perTwipX), qRound(twips.height() * perTwipY));
    const QRect actual = control->geometry();
    QCOMPARE(actual.topLeft(), expected.topLeft());
    QCOMPARE(actual.height(), expected.height());
    // A check box may grow to the right so that its caption is not cut off.
    if (actual.width() != expected.width() && qobject_cast<QCheckBox*>(control)) {
        // The wider box must be exactly as wide as its size hint; any other width counts as a
        // mistake. Position and height have no such leeway.
        QCOMPARE(actual.width(), control->sizeHint().width());
    } else {
        QCOMPARE(actual.width(), expected.width());
    }

    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* frame = qobject_cast<QGroupBox*>(control)) QCOMPARE(frame->title(), caption);

    const QFont font = control->font();
    QCOMPARE(font.pointSizeF(), points == 0 ? dialog.font().pointSizeF() : points);
    QCOMPARE(font.bold(), bold);
    // QFont::family gives the family that was asked for, not the one the system found, so this
    // holds on machines without the font too.
    if (points != 0) QCOMPARE(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
}

void tst_SettingsDialog::windowIsAFixedModalDialog()
{
    Fixture f;
    SettingsDialog& dialog = f.Open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("スクリーンセーバーの設定"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    const double perTwipX = dialog.logicalDpiX() / 1440.0;
    const double perTwipY = dialog.logicalDpiY() / 1440.0;
    auto* menuBar = f.Find<QMenuBar>("menuBar");
    // At 96 dpi the form is 237 by 278 pixels, with the height of the menu bar added, and its
    // place on the screen is 249, 109.
    QCOMPARE(dialog.size(), QSize(qRound(3555 * perTwipX), menuBar->height() + qRound(4170 * perTwipY)));
    QCOMPARE(dialog.pos(), QPoint(qRound(3735 * perTwipX), qRound(1635 * perTwipY)));

    // The menu bar holds Version and Preview, without sub-items; Preview
    // only once the dialog has a way to run the saver.
    QStringList entries;
    for (const QAction* action : menuBar->actions()) {
        entries << action->objectName() + ' ' + action->text();
        QVERIFY(!action->menu());
    }
    QCOMPARE(entries, QStringList({"mnuVersion Version", "mnuPreview Preview"}));
    QAction* preview = menuBar->actions().last();
    QVERIFY(!preview->isVisible());
    dialog.SetPreviewRunner([](const Settings&) {});
    QVERIFY(preview->isVisible());
}

// Keyboard users meet the controls row by row, as the layout places them.
void tst_SettingsDialog::tabOrderFollowsTheLayout()
{
    Fixture f;
    f.Open();
    const QStringList expected{"cboLineWidth",  "cboSpeed",       "cboDiameter",   "cboNumber",
                               "optAuto",       "optAuto2",       "optManual",     "optConst",
                               "cboStep0",      "cboStep1",       "cboStep2",      "chkOverDraw",
                               "chkChangeAngle", "optNormalDraw", "optAbnormalDraw", "cboRule",
                               "cmdOK",         "cmdCancel"};
    QWidget* first = f.Find(expected.first());
    QStringList chain;
    // The focus chain is a ring through all widgets of the window, also those inside other
    // controls, so names that are not expected are skipped. The walk ends when it is back at its
    // start. The size limit ends it if the ring leads past listed controls again and again without
    // coming back.
    QWidget* w = first;
    do {
        if (expected.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus)) chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && chain.size() < 100);
    QCOMPARE(chain, expected);
}

void tst_SettingsDialog::japaneseCaptionsHaveGlyphs()
{
    Fixture f;
    SettingsDialog& dialog = f.Open();
    // A failing QVERIFY2 returns from the lambda only, so the remaining texts are still checked
    // and one run can report several fonts. The loop looks at single QChars, which is enough as
    // long as the texts have no surrogate pairs.
    const auto checkGlyphs = [](const QFont& font, const QString& text) {
        const QFontMetrics metrics(font);
        for (const QChar ch : text) {
            QVERIFY2(metrics.inFont(ch), qPrintable(QFontInfo(font).family() + " lacks " + QString(ch)));
        }
    };
    checkGlyphs(dialog.font(), dialog.windowTitle());
    checkGlyphs(f.Find("frameDrawMode")->font(), QStringLiteral("ドローモード"));
    checkGlyphs(f.Find("optNormalDraw")->font(), QStringLiteral("通常"));
    checkGlyphs(f.Find("optAbnormalDraw")->font(), QStringLiteral("Ｘｏｒ"));
    checkGlyphs(f.Find("lbl1")->font(), QStringLiteral("Width"));
}

// ---------------------------------------------------------------- load

void tst_SettingsDialog::loadOnEmptyStore()
{
    Fixture f;
    f.Open();
    // The first-run defaults, which the saver's first start would run.
    const QStringList defaults{"3", "20", "10", "5", "11", "13", "17"};
    for (int i = 0; i < kNumericBoxes.size(); ++i) QCOMPARE(f.Box(kNumericBoxes[i])->currentText(), defaults[i]);
    QCOMPARE(f.Box("cboRule")->currentText(), QStringLiteral("Gravitation"));
    QCOMPARE(f.Find<QCheckBox>("chkOverDraw")->checkState(), Qt::Checked);
    QCOMPARE(f.Find<QCheckBox>("chkChangeAngle")->checkState(), Qt::Checked);
    QVERIFY(f.Find<QRadioButton>("optNormalDraw")->isChecked());
    QVERIFY(f.Find<QRadioButton>("optAuto")->isChecked());
    QVERIFY(f.dialog->LoadProblems().isEmpty());
    QVERIFY(f.backend.Writes().empty());

    // The lists: numbers without blanks, the rules in their fixed order.
    const auto items = [](QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    };
    const auto numbers = [](int last) {
        QStringList list;
        for (int i = 1; i <= last; ++i) list << QString::number(i);
        return list;
    };
    // The lists end well below what OK accepts: a width may go up to 500 and a colour step up to
    // 5000. They are offers only, and larger values are typed into the box.
    for (const char* name : {"cboLineWidth", "cboSpeed", "cboDiameter"}) QCOMPARE(items(f.Box(name)), numbers(100));
    for (const char* name : {"cboNumber", "cboStep0", "cboStep1", "cboStep2"}) {
        QCOMPARE(items(f.Box(name)), numbers(20));
    }
    QCOMPARE(items(f.Box("cboRule")), QStringList({"Standard", "Bound", "Bound2", "Gravitation", "Chase", "Fish",
                                                   "Fish2", "Billiards", "Explosion"}));
}

void tst_SettingsDialog::loadShowsStoredTextsAsTheyStand()
{
    Fixture f;
    // Each text is one that a tidy-up while loading would change: a fraction, a leading blank, a
    // negative or too large number, a word, an unknown rule.
    const std::pair<const char*, const char*> stored[] = {
        {"LineWidth", "2.5"}, {"Diameter", "10.75"}, {"Speed", "700"},    {"Number", " 5"},
        {"RStep", "-3"},      {"GStep", "13"},       {"BStep", "abc"},    {"Rule", "NoSuchRule"},
    };
    for (const auto& [key, text] : stored) f.backend.Preset(key, text);
    f.Open();
    QCOMPARE(f.Box("cboLineWidth")->currentText(), QStringLiteral("2.5"));
    QCOMPARE(f.Box("cboDiameter")->currentText(), QStringLiteral("10.75"));
    QCOMPARE(f.Box("cboSpeed")->currentText(), QStringLiteral("700"));
    QCOMPARE(f.Box("cboNumber")->currentText(), QStringLiteral(" 5"));
    QCOMPARE(f.Box("cboStep0")->currentText(), QStringLiteral("-3"));
    QCOMPARE(f.Box("cboStep1")->currentText(), QStringLiteral("13"));
    QCOMPARE(f.Box("cboStep2")->currentText(), QStringLiteral("abc"));
    QCOMPARE(f.Box("cboRule")->currentText(), QStringLiteral("NoSuchRule"));
    // Box texts are only checked on OK.
    QVERIFY(f.dialog->LoadProblems().isEmpty());
}

void tst_SettingsDialog::loadSelectsOptions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("written");

    // Fractions are rounded to the nearest whole number, and halves go to the even one: 1.5 and
    // 2.5 both give 2, and 3.5 gives 4. A number without an option falls back to the first one. OK
    // then writes the number of the selected option, so a stored 3 for DrawMode becomes 1.
    QTest::newRow("DrawMode 1") << "DrawMode" << "1" << "optNormalDraw" << "1";
    QTest::newRow("DrawMode 2") << "DrawMode" << "2" << "optAbnormalDraw" << "2";
    QTest::newRow("DrawMode 1.5 rounds to 2") << "DrawMode" << "1.5" << "optAbnormalDraw" << "2";
    QTest::newRow("DrawMode 2.5 rounds to 2") << "DrawMode" << "2.5" << "optAbnormalDraw" << "2";
    QTest::newRow("DrawMode 3") << "DrawMode" << "3" << "optNormalDraw" << "1";
    QTest::newRow("DrawMode 0") << "DrawMode" << "0" << "optNormalDraw" << "1";
    QTest::newRow("ChangeMode 1") << "ChangeMode" << "1" << "optAuto" << "1";
    QTest::newRow("ChangeMode 2") << "ChangeMode" << "2" << "optManual" << "2";
    QTest::newRow("ChangeMode 3") << "ChangeMode" << "3" << "optConst" << "3";
    QTest::newRow("ChangeMode 4") << "ChangeMode" << "4" << "optAuto2" << "4";
    QTest::newRow("ChangeMode 3.5 rounds to 4") << "ChangeMode" << "3.5" << "optAuto2" << "4";
    QTest::newRow("ChangeMode 5") << "ChangeMode" << "5" << "optAuto" << "1";
    QTest::newRow("ChangeMode -1") << "ChangeMode" << "-1" << "optAuto" << "1";
}

void tst_SettingsDialog::loadSelectsOptions()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, written);

    Fixture f;
    f.backend.Preset(key.toStdString(), text.toStdString());
    f.Open();
    const QString group = key == "DrawMode" ? "frameDrawMode" : "Frame1";
    QStringList checked;
    // Collecting the checked options, instead of asking only for the expected one, also catches
    // two being checked at once. Only direct children count, because Frame1 has another frame
    // inside it.
    for (auto* option : f.Find(group)->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (option->isChecked()) checked << option->objectName();
    }
    QCOMPARE(checked, QStringList{selected});
    f.ClickOk();
    QCOMPARE(f.Stored(key.toLatin1().constData()), written);
}

void tst_SettingsDialog::checkBoxesShowAndStoreStates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::CheckState>("shown");
    QTest::addColumn<QString>("written");

    // 2 is the greyed state, and it survives OK as 2. 0.5 is a half and goes to the even 0.
    for (const char* key : {"OverDraw", "ChangeAngle"}) {
        const QString k(key);
        QTest::addRow("%s 0", key) << k << "0" << Qt::Unchecked << "0";
        QTest::addRow("%s 1", key) << k << "1" << Qt::Checked << "1";
        QTest::addRow("%s 2 greyed", key) << k << "2" << Qt::PartiallyChecked << "2";
        QTest::addRow("%s 0.5 rounds to 0", key) << k << "0.5" << Qt::Unchecked << "0";
    }
    // Other values show what the saver does with them: any non-zero OverDraw
    // leaves trails, only 1 turns ChangeAngle on.
    QTest::newRow("OverDraw -1") << "OverDraw" << "-1" << Qt::Checked << "1";
    QTest::newRow("OverDraw 7") << "OverDraw" << "7" << Qt::Checked << "1";
    QTest::newRow("ChangeAngle -1") << "ChangeAngle" << "-1" << Qt::Unchecked << "0";
    QTest::newRow("ChangeAngle 3") << "ChangeAngle" << "3" << Qt::Unchecked << "0";
}

void tst_SettingsDialog::checkBoxesShowAndStoreStates()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(Qt::CheckState, shown);
    QFETCH(QString, written);

    Fixture f;
    f.backend.Preset(key.toStdString(), text.toStdString());
    f.Open();
    QCOMPARE(f.Find<QCheckBox>("chk" + key)->checkState(), shown);
    f.ClickOk();
    QCOMPARE(f.Stored(key.toLatin1().constData()), written);
}

void tst_SettingsDialog::greyedCheckBoxOnlyChecksAndUnchecks()
{
    Fixture f;
    f.backend.Preset("OverDraw", "2");
    f.Open();
    auto* box = f.Find<QCheckBox>("chkOverDraw");
    QList<Qt::CheckState> states;
    // The usual three-state box would go from greyed to checked, to unchecked and back to greyed.
    // The third click is therefore the one that counts: it has to check the box, so the user
    // cannot bring the greyed state back.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(box, Qt::LeftButton);
        states << box->checkState();
    }
    QCOMPARE(states, QList<Qt::CheckState>({Qt::Checked, Qt::Unchecked, Qt::Checked}));
}

void tst_SettingsDialog::storedTextThatIsNoNumberStillOpens_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");  // what OK then stores: the initial choice
    QTest::addColumn<QString>("shown");    // the text as the message quotes it

    // The number must fit a signed 16-bit integer, so 40000 is no number here even though it is
    // all digits. The fallback differs by key: 1 for OverDraw, 0 for ChangeAngle, and the first
    // option for the two modes. Names of modes are no numbers either, so "Auto2" is refused in the
    // store although the dialog has an option of that name.
    QTest::newRow("OverDraw not a number") << "OverDraw" << "yes" << "1" << "yes";
    QTest::newRow("ChangeAngle beyond 16 bits") << "ChangeAngle" << "40000" << "0" << "40000";
    QTest::newRow("DrawMode empty") << "DrawMode" << "" << "1" << "";
    QTest::newRow("ChangeMode not a number") << "ChangeMode" << "Auto2" << "1" << "Auto2";
    // Refused unread, and quoted short: the dialog opens at once.
    QTest::newRow("OverDraw of a million digits")
        << "OverDraw" << QString(1'000'000, u'1') << "1" << QString(40, u'1') + QChar(0x2026);
}

void tst_SettingsDialog::storedTextThatIsNoNumberStillOpens()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, shown);

    Fixture f;
    f.backend.Preset(key.toStdString(), text.toStdString());
    SettingsDialog& dialog = f.Open();
    QCOMPARE(dialog.LoadProblems().size(), 1);
    const QString problem = dialog.LoadProblems().first();
    // The message has to name the key and quote the text. The size limit makes sure that the
    // million digits were really cut to 40 and an ellipsis.
    QVERIFY2(problem.contains(key) && problem.contains('"' + shown + '"') && problem.size() < 200, qPrintable(problem));

    // Told only when asked to, once the dialog is up.
    QVERIFY(f.messages.isEmpty());
    dialog.ReportLoadProblems();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(problem));

    // A bad stored option does not block OK, unlike a bad number in a box: the option has already
    // fallen back to a valid choice, and OK replaces the bad text with it.
    f.ClickOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.Stored(key.toLatin1().constData()), written);
}

// ---------------------------------------------------------------- OK, Cancel

void tst_SettingsDialog::okClampsBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // Rounding decides only whether a number is in range; what is stored is the typed text or the
    // limit. 500.5 rounds to the even 500, is in range and is stored as "500.5", while 501.5
    // rounds to 502 and becomes "500". Likewise 0.5 rounds to 0 and is raised to 1 for a diameter,
    // but -0.5 rounds to 0 and stays for a step, whose range starts at 0. -32768 still fits 16
    // bits, so it is clamped and not refused.
    QTest::newRow("width 0") << "cboLineWidth" << "LineWidth" << "0" << "1";
    QTest::newRow("width 600") << "cboLineWidth" << "LineWidth" << "600" << "500";
    QTest::newRow("width 500 stays") << "cboLineWidth" << "LineWidth" << "500" << "500";
    QTest::newRow("width 500.5 rounds to 500, stays") << "cboLineWidth" << "LineWidth" << "500.5" << "500.5";
    QTest::newRow("width 501.5 rounds to 502") << "cboLineWidth" << "LineWidth" << "501.5" << "500";
    QTest::newRow("speed -7") << "cboSpeed" << "Speed" << "-7" << "1";
    QTest::newRow("speed 201") << "cboSpeed" << "Speed" << "201" << "200";
    QTest::newRow("diameter 0.5 rounds to 0") << "cboDiameter" << "Diameter" << "0.5" << "1";
    QTest::newRow("diameter 2.5 stays") << "cboDiameter" << "Diameter" << "2.5" << "2.5";
    QTest::newRow("diameter 32767") << "cboDiameter" << "Diameter" << "32767" << "500";
    QTest::newRow("number 0.4") << "cboNumber" << "Number" << "0.4" << "1";
    QTest::newRow("number 2.5 stays") << "cboNumber" << "Number" << "2.5" << "2.5";
    QTest::newRow("number 20.5 stays") << "cboNumber" << "Number" << "20.5" << "20.5";
    QTest::newRow("number 21") << "cboNumber" << "Number" << "21" << "20";
    QTest::newRow("number 1e1 stays") << "cboNumber" << "Number" << "1e1" << "1e1";
    QTest::newRow("red -5") << "cboStep0" << "RStep" << "-5" << "0";
    QTest::newRow("red 0 stays") << "cboStep0" << "RStep" << "0" << "0";
    QTest::newRow("green -0.5 rounds to 0, stays") << "cboStep1" << "GStep" << "-0.5" << "-0.5";
    QTest::newRow("green 5001") << "cboStep1" << "GStep" << "5001" << "5000";
    QTest::newRow("blue -32768") << "cboStep2" << "BStep" << "-32768" << "0";
    QTest::newRow("blue 5000 stays") << "cboStep2" << "BStep" << "5000" << "5000";
}

void tst_SettingsDialog::okClampsBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    Fixture f;
    SettingsDialog& dialog = f.Open();
    f.Box(box)->setEditText(typed);
    f.ClickOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.Stored(key.toLatin1().constData()), stored);
    // The clamped value is also put into the box, so the dialog shows what was stored.
    QCOMPARE(f.Box(box)->currentText(), stored);
    QVERIFY(f.messages.isEmpty());
}

void tst_SettingsDialog::okWritesEveryKeyButInitInOrder()
{
    Fixture f;
    // With Init already in place OK has no reason to write it, so the list of written keys must be
    // exactly the twelve.
    f.backend.Preset("Init", "Initialized");
    SettingsDialog& dialog = f.Open();
    const std::pair<const char*, const char*> typed[] = {
        {"cboLineWidth", "4"}, {"cboDiameter", "12.5"}, {"cboSpeed", "30"},       {"cboNumber", "7"},
        {"cboStep0", "21"},    {"cboStep1", "22"},      {"cboStep2", "23"},       {"cboRule", "NoSuchRule"},
    };
    // The values all differ, so two keys that were swapped would show in the texts below. The rule
    // is not checked against the list and is stored as typed.
    for (const auto& [box, text] : typed) f.Box(box)->setEditText(text);
    f.Find<QCheckBox>("chkOverDraw")->setChecked(false);
    f.Find<QCheckBox>("chkChangeAngle")->setChecked(true);
    f.Find<QRadioButton>("optAbnormalDraw")->setChecked(true);
    f.Find<QRadioButton>("optConst")->setChecked(true);
    f.ClickOk();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.WrittenKeys(), kWriteOrder);
    QCOMPARE(f.backend.Batches(), 1);  // one replacement of the file, not twelve
    QStringList texts;
    for (const auto& [key, text] : f.backend.Writes()) texts << QString::fromStdString(text);
    QCOMPARE(texts, QStringList({"4", "12.5", "30", "7", "21", "22", "23", "0", "1", "2", "3", "NoSuchRule"}));
    QCOMPARE(f.Stored("Init"), QStringLiteral("Initialized"));
}

void tst_SettingsDialog::okOnAStoreNeverInitialisedSurvivesTheFirstRun_data()
{
    QTest::addColumn<QString>("init");
    QTest::newRow("empty store") << QString();
    // The case counts: "initialized" is not the mark "Initialized", so such a store is treated
    // like an empty one.
    QTest::newRow("Init of another text") << QStringLiteral("initialized");
}

void tst_SettingsDialog::okOnAStoreNeverInitialisedSurvivesTheFirstRun()
{
    QFETCH(QString, init);
    Fixture f;
    if (!init.isEmpty()) f.backend.Preset("Init", init.toStdString());
    f.backend.Preset("Number", "9");  // written by an earlier dialog: shown as it stands
    f.Open();
    QCOMPARE(f.Box("cboNumber")->currentText(), QStringLiteral("9"));
    // Stored and default values mix key by key: Number comes from the store, while Speed, which is
    // missing there, shows its first-run default.
    QCOMPARE(f.Box("cboSpeed")->currentText(), QStringLiteral("20"));
    f.Box("cboSpeed")->setEditText(QStringLiteral("30"));
    f.Find<QRadioButton>("optAuto2")->setChecked(true);
    f.ClickOk();

    // One batch: the dialog's twelve keys, then Init.
    QCOMPARE(f.backend.Batches(), 1);
    QCOMPARE(f.WrittenKeys(), kWriteOrder + QStringList{"Init"});
    QCOMPARE(f.Stored("Init"), QStringLiteral("Initialized"));
    // The saver's first start keeps every choice.
    const Settings run = LoadSettings(f.store);
    QCOMPARE(f.backend.Batches(), 1);
    QCOMPARE(int(run.Speed), 30);
    QCOMPARE(int(run.Number), 9);
    QCOMPARE(int(run.Colors), int(ChangeMode::Auto2));
    // The rule was not touched, so this is the default that the dialog showed and that OK stored.
    QCOMPARE(QString::fromStdString(run.Rule), QStringLiteral("Gravitation"));
}

void tst_SettingsDialog::cancelEscapeAndFrameCloseWriteNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("frame close") << "close";
}

void tst_SettingsDialog::cancelEscapeAndFrameCloseWriteNothing()
{
    QFETCH(QString, how);

    Fixture f;
    SettingsDialog& dialog = f.Open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The entries are all valid and in range, so nothing but the way of closing keeps them out of
    // the store.
    for (const QString& name : kNumericBoxes) f.Box(name)->setEditText("9");
    f.Box("cboRule")->setEditText("Fish");
    f.Find<QCheckBox>("chkOverDraw")->setChecked(false);
    f.Find<QRadioButton>("optAbnormalDraw")->setChecked(true);
    f.Find<QRadioButton>("optManual")->setChecked(true);

    if (how == "cancel") QTest::mouseClick(f.Find<QPushButton>("cmdCancel"), Qt::LeftButton);
    if (how == "escape") QTest::keyClick(&dialog, Qt::Key_Escape);
    if (how == "close") QVERIFY(dialog.close());

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(f.backend.Writes().empty());
}

void tst_SettingsDialog::badNumberWritesNothingAndKeepsEntries_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");  // how the message names the box

    // A number must use a decimal point and fit -32768 to 32767. The rows sit just outside, at
    // 32768 and -32769; the numbers just inside are accepted and clamped, as the rows of
    // okClampsBoxes show.
    QTest::newRow("width not a number") << "cboLineWidth" << "abc" << "Width";
    QTest::newRow("speed empty") << "cboSpeed" << "" << "Speed";
    QTest::newRow("diameter decimal comma") << "cboDiameter" << "2,5" << "Diameter";
    QTest::newRow("number beyond 16 bits") << "cboNumber" << "32768" << "Number";
    QTest::newRow("red below 16 bits") << "cboStep0" << "-32769" << "Manual Setting (red)";
    QTest::newRow("green exponent too large") << "cboStep1" << "1e9" << "Manual Setting (green)";
    QTest::newRow("blue not a number") << "cboStep2" << "x1" << "Manual Setting (blue)";
}

void tst_SettingsDialog::badNumberWritesNothingAndKeepsEntries()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, named);

    Fixture f;
    f.backend.Preset("Init", "Initialized");
    SettingsDialog& dialog = f.Open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Entries that OK would clamp must stay as typed too.
    QMap<QString, QString> entries;
    // 600 is above the limits for width, speed, diameter and number, though not for the steps. If
    // OK clamped box by box while still looking for bad numbers, some of these would have changed
    // by the time it refused.
    for (const QString& name : kNumericBoxes) entries[name] = name == box ? text : QStringLiteral("600");
    entries["cboRule"] = "Chase";
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) f.Box(it.key())->setEditText(it.value());
    f.Find<QRadioButton>("optConst")->setChecked(true);

    f.ClickOk();

    QVERIFY(f.backend.Writes().empty());
    QVERIFY(dialog.isVisible());
    // Rejected is 0, which is also the result of a dialog that has not finished, so isVisible
    // above is what tells the two apart.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));  // not accepted
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains('"' + named + "\" holds \"" + text + '"'), qPrintable(f.messages.first()));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) QCOMPARE(f.Box(it.key())->currentText(), it.value());
    QVERIFY(f.Find<QRadioButton>("optConst")->isChecked());
    // focusWidget gives the child that last took the focus within the dialog, so the check does
    // not depend on the window being the active one.
    QCOMPARE(dialog.focusWidget(), f.Box(box));

    // Corrected, the same OK goes through.
    f.Box(box)->setEditText("5");
    // The other boxes still hold 600, which is now clamped without a message. The key list is one
    // single pass, which again shows that the refused click had written nothing.
    f.ClickOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.WrittenKeys(), kWriteOrder);
}

void tst_SettingsDialog::badNumberMessageShowsInAWarningBox()
{
    RecordingStore backend;
    SettingsStore store(backend);
    SettingsDialog dialog(store);  // with its own message box
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QComboBox*>("cboSpeed")->setEditText("fast");
    dialog.findChild<QComboBox*>("cboNumber")->setEditText("many");

    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The click does not return while the message box is open, because the box runs an event loop
    // of its own. The timer must therefore be started before the click: it fires inside that loop,
    // copies what the box shows and closes it. Without it the test would hang.
    QTimer::singleShot(0, this, [&] {
        // The settings dialog is modal too, so an active modal widget alone does not prove that a
        // message is up; the cast does.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);

    QCOMPARE(icon, QMessageBox::Warning);
    // Both bad boxes are reported in the one message, so the user can correct them in one go.
    QVERIFY2(text.contains("\"Speed\" holds \"fast\"") && text.contains("\"Number\" holds \"many\""), qPrintable(text));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QComboBox*>("cboSpeed"));  // the first bad box
    QVERIFY(backend.Writes().empty());
}

// A store that fails at any one of the twelve writes keeps every old value
// (never a mix), and the dialog stays open with the entries for a retry.
void tst_SettingsDialog::storeErrorKeepsDialogOpen()
{
    // A fresh fixture for each position, 0 to 11, keeps one failure from affecting the next.
    for (int failing = 0; failing < kWriteOrder.size(); ++failing) {
        Fixture f;
        f.backend.Preset("Init", "Initialized");
        f.backend.Preset("Speed", "9");
        f.backend.Preset("LineWidth", "4");
        SettingsDialog& dialog = f.Open();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        f.Box("cboSpeed")->setEditText("30");
        f.backend.FailFromWrite(failing);

        f.ClickOk();
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().contains("No space left on device"), qPrintable(f.messages.first()));
        QCOMPARE(f.Box("cboSpeed")->currentText(), QStringLiteral("30"));
        QVERIFY2(f.backend.Writes().empty(), qPrintable(QString::number(failing)));
        QCOMPARE(f.Stored("Speed"), QStringLiteral("9"));

        // -1 ends the failure, as if space had been freed. The entry is not typed again: the
        // second click has to store the 30 that stayed in the box.
        f.backend.FailFromWrite(-1);
        f.ClickOk();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.Stored("Speed"), QStringLiteral("30"));
        // The store was marked as initialised but had no Rule. A missing key is then read as "1"
        // and not as the first-run default "Gravitation", and OK writes back what the box showed.
        QCOMPARE(f.Stored("Rule"), QStringLiteral("1"));
    }
}

// ---------------------------------------------------------------- preview

void tst_SettingsDialog::previewRunsWhatOkWouldStore_data()
{
    QTest::addColumn<QStringList>("typed");     // box=text
    QTest::addColumn<QStringList>("selected");  // options and check boxes to click
    QTest::addColumn<QStringList>("expected");  // some fields the saver gets

    // The test marks the store as initialised and gives it only a width, so the other keys are
    // missing and read as 1. That is why Number is 1 here and not the first-run default of 5.
    QTest::newRow("as loaded") << QStringList() << QStringList()
                               << QStringList({"LineWidth=3", "Number=1", "DrawMode=1", "ChangeMode=1"});
    QTest::newRow("out of range: clamped")
        << QStringList({"cboLineWidth=600", "cboSpeed=-7", "cboDiameter=0.5", "cboNumber=21", "cboStep0=-5",
                        "cboStep1=5001", "cboStep2=-32768"})
        << QStringList()
        << QStringList({"LineWidth=500", "Speed=1", "Diameter=1", "Number=20", "Steps=0,5000,0"});
    // The typed 2.5 stays 2.5 as a diameter but turns into 2 as a number of circles, which is
    // whole and rounds halves to even. The stored text would be "2.5" in both cases; the rounding
    // belongs to reading it.
    QTest::newRow("in range: as typed")
        << QStringList({"cboDiameter=2.5", "cboNumber=2.5", "cboStep1=-0.5", "cboRule=Fish2"}) << QStringList()
        << QStringList({"Diameter=2.5", "Number=2", "Rule=Fish2"});
    // Both check boxes start checked, since their missing keys read as 1, so one click turns each
    // off.
    QTest::newRow("options and checks")
        << QStringList({"cboRule=NoSuchRule"})
        << QStringList({"optAbnormalDraw", "optAuto2", "chkOverDraw", "chkChangeAngle"})
        << QStringList({"OverDraw=0", "ChangeAngle=0", "DrawMode=2", "ChangeMode=4", "Rule=NoSuchRule"});
}

void tst_SettingsDialog::previewRunsWhatOkWouldStore()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, expected);

    Fixture f;
    f.backend.Preset("Init", "Initialized");
    f.backend.Preset("LineWidth", "3");
    SettingsDialog& dialog = f.Open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Splits at the first "=" only, so a typed text may contain further ones.
    for (const QString& entry : typed) f.Box(entry.section('=', 0, 0))->setEditText(entry.section('=', 1));
    // A click near the top left corner lands at the end where the indicator is. The centre of a
    // wide control can lie to the right of its caption.
    for (const QString& name : selected) QTest::mouseClick(f.Find(name), Qt::LeftButton, {}, QPoint(5, 5));
    // Taken after the edits and before the preview, so the comparison below shows any box that the
    // preview clamped in the dialog itself.
    const auto entries = f.Entries();

    const std::vector<Settings> runs = f.Preview();
    // This check must stay before front(), which is undefined on an empty vector.
    QCOMPARE(runs.size(), size_t(1));
    const QStringList previewed = Fields(runs.front());
    // Each row lists just the fields it is about; the full set is compared at the end.
    for (const QString& field : expected) QVERIFY2(previewed.contains(field), qPrintable(previewed.join(' ')));
    // Nothing stored, nothing said, every entry as typed (also out of range).
    QVERIFY(f.backend.Writes().empty());
    QVERIFY(f.messages.isEmpty());
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.Entries(), entries);

    // What the saver reads after OK is what the preview ran.
    f.ClickOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Reads the store back the way the saver does, so rounding and fallbacks on reading are
    // covered as well. The preview must equal this in every field, not only in those listed in the
    // row.
    QCOMPARE(Fields(LoadSettings(f.store)), previewed);
}

void tst_SettingsDialog::previewOfBadNumberTellsAsOkDoesAndDoesNotRun()
{
    Fixture f;
    SettingsDialog& dialog = f.Open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // 600 is a valid number out of range and Speed is the only bad box. The message must therefore
    // be about Speed alone, and the 600 must stay as typed.
    f.Box("cboNumber")->setEditText("600");
    f.Box("cboSpeed")->setEditText("fast");
    const auto entries = f.Entries();

    QVERIFY(f.Preview().empty());
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(dialog.focusWidget(), f.Box("cboSpeed"));
    QCOMPARE(f.Entries(), entries);
    // Moves the focus away from Speed; otherwise the last focus check would pass even if OK did
    // not set it.
    f.Box("cboNumber")->setFocus();
    f.ClickOk();
    QCOMPARE(f.messages.size(), 2);
    QCOMPARE(f.messages.first(), f.messages.last());
    QCOMPARE(dialog.focusWidget(), f.Box("cboSpeed"));
    QVERIFY(f.backend.Writes().empty());
}

// ---------------------------------------------------------------- version box

void tst_SettingsDialog::versionMenuShowsVersionBox()
{
    Fixture f;
    SettingsDialog& dialog = f.Open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QString title;
    QString text;
    // As with the warning box, the timer has to be started first, because trigger() does not
    // return until the version box is closed.
    QTimer::singleShot(0, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    // Version is the first entry of the menu bar.
    f.Find<QMenuBar>("menuBar")->actions().first()->trigger();

    QCOMPARE(title, QString::fromUtf8(kVersionTitle));
    QCOMPARE(text, VersionMessageForDisplay());
    QVERIFY(dialog.isVisible());  // the dialog stays open behind the box
    QVERIFY(f.backend.Writes().empty());
}

// Creates the QApplication that widgets need and runs the slots. The test class is declared in a
// .cpp file, so the moc output has to be included after it for the class to link.
QTEST_MAIN(tst_SettingsDialog)
#include "tst_SettingsDialog.moc"
