#include "dialog/SettingsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <optional>
#include <type_traits>
#include <variant>
#include <string>

#include "dialog/JapaneseFont.h"
#include "dialog/VersionBox.h"
#include "rules/RuleTable.h"
#include "settings/StoreBackend.h"
#include "settings/Conversions.h"
#include "settings/DialogBoxes.h"
#include "settings/MemoryStore.h"
#include "settings/SettingsStore.h"
#include "settings/TickBound.h"

namespace pellex {

namespace {

// The layout is drawn in twips, 1/1440 inch.
constexpr double kTwipsPerInch = 1440.0;

std::optional<int> BoxValue(const QString& text) { return NumberBoxValue(text.toStdString()); }

// A value typed or stored by the user, quoted as every message quotes one.
QString QuotedValue(const QString& text) { return QString::fromStdString(QuotedForMessage(text.toStdString())); }

QComboBox* MakeBox(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // The boxes keep what the user typed, exactly: no completion changing its
    // case, no typed text added to the list on Return.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Shows the greyed state a stored 2 asks for, but the user only checks and
// unchecks: a click on the greyed box checks it.
class GreyableCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        const Qt::CheckState next = checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        setTristate(false);
        setCheckState(next);
    }
};

template <typename Widget>
Widget* MakeWidget(QWidget* parent, const QString& name, const QString& caption)
{
    auto* widget = new Widget(caption, parent);
    widget->setObjectName(name);
    return widget;
}

void FillWithNumbers(const std::initializer_list<QComboBox*>& boxes, int last)
{
    for (int i = 1; i <= last; ++i) {
        for (QComboBox* box : boxes) box->addItem(QString::number(i));
    }
}

void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    widget->setPalette(palette);
}

// The check state a stored value shows. 2 is the greyed state; the other
// values show what the saver makes of them: any non-zero OverDraw leaves
// trails, but only 1 turns ChangeAngle on.
Qt::CheckState CheckStateOf(int value, bool anyNonZeroIsOn)
{
    if (value == 0) return Qt::Unchecked;
    if (value == 1) return Qt::Checked;
    if (value == 2) return Qt::PartiallyChecked;
    return anyNonZeroIsOn ? Qt::Checked : Qt::Unchecked;
}

QString StoredCheckText(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return QStringLiteral("0");
    case Qt::Checked: return QStringLiteral("1");
    case Qt::PartiallyChecked: return QStringLiteral("2");
    }
    return QStringLiteral("0");
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsStore& store, QWidget* parent)
    : QDialog(parent),
      store_(store),
      messageSink_([this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); })
{
    BuildControls();
    Load();
}

QRect SettingsDialog::TwipRect(int left, int top, int width, int height) const
{
    const double x = logicalDpiX() / kTwipsPerInch;
    const double y = logicalDpiY() / kTwipsPerInch;
    return QRect(qRound(left * x), qRound(top * y), qRound(width * x), qRound(height * y));
}

// Form places lie below the menu bar.
QRect SettingsDialog::FormTwipRect(int left, int top, int width, int height) const
{
    return TwipRect(left, top, width, height).translated(0, menuBar->height());
}

void SettingsDialog::BuildControls()
{
    setObjectName(QStringLiteral("frmSetting"));
    // The design face at the usual dialog size is the dialog's default font:
    // the captions without a font of their own then fit their places, and
    // the kana, kanji and full-width captions render.
    setFont(JapaneseGothicFont(9, false));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    versionAction = menuBar->addAction(QStringLiteral("Version"));
    versionAction->setObjectName(QStringLiteral("mnuVersion"));
    previewAction = menuBar->addAction(QStringLiteral("Preview"));
    previewAction->setObjectName(QStringLiteral("mnuPreview"));
    previewAction->setVisible(false);  // until the app says how to run the saver
    const QRect area = TwipRect(0, 0, 3555, 4170);
    menuBar->setGeometry(0, 0, area.width(), menuBar->sizeHint().height());

    // The member a row fills; its type is the kind of control the row makes.
    using Member = std::variant<QLabel* SettingsDialog::*, QComboBox* SettingsDialog::*,
                                QGroupBox* SettingsDialog::*, QRadioButton* SettingsDialog::*,
                                QCheckBox* SettingsDialog::*, QPushButton* SettingsDialog::*>;
    struct ControlRow {
        Member member;
        const char* name;     // the object name: the tests' handle
        const char* caption;  // UTF-8
        double fontSize;      // 0: the dialog's font
        bool bold;
        QGroupBox* SettingsDialog::* parent;  // null: the form, below the menu bar
        int left, top, width, height;         // twips, in the parent
    };
    using S = SettingsDialog;
    // In creation order, which is also the stacking and the tab order.
    static const ControlRow rows[] = {
        {&S::widthLabel, "lbl1", "Width", 12, true, nullptr, 0, 120, 870, 255},
        {&S::widthBox, "cboLineWidth", "", 0, false, nullptr, 720, 120, 855, 300},
        {&S::speedLabel, "Label1", "Speed", 12, true, nullptr, 1680, 120, 735, 255},
        {&S::speedBox, "cboSpeed", "", 0, false, nullptr, 2400, 120, 855, 300},
        {&S::diameterLabel, "Label2", "Diameter", 9, true, nullptr, 0, 600, 870, 255},
        {&S::diameterBox, "cboDiameter", "", 0, false, nullptr, 840, 600, 855, 300},
        {&S::numberLabel, "Label3", "Number", 12, true, nullptr, 1800, 600, 975, 255},
        {&S::numberBox, "cboNumber", "", 0, false, nullptr, 2760, 600, 735, 300},
        {&S::colorStepFrame, "Frame1", "Line Color Change Step", 0, false, nullptr, 120, 960, 3135, 1335},
        {&S::autoStepOption, "optAuto", "Auto", 8.25, true, &S::colorStepFrame, 120, 360, 735, 255},
        {&S::auto2StepOption, "optAuto2", "Auto2", 8.25, true, &S::colorStepFrame, 840, 240, 855, 255},
        {&S::manualStepOption, "optManual", "Manual", 8.25, true, &S::colorStepFrame, 1320, 480, 975, 255},
        {&S::constStepOption, "optConst", "Const", 8.25, true, &S::colorStepFrame, 2160, 240, 855, 255},
        {&S::stepFrame, "Frame2", "Manual Setting", 0, false, &S::colorStepFrame, 0, 600, 3135, 735},
        // The red box sits in the frame, the other two on the form, all in one row.
        {&S::redStepBox, "cboStep0", "", 12, true, &S::stepFrame, 120, 240, 975, 360},
        {&S::greenStepBox, "cboStep1", "", 12, true, nullptr, 1200, 1800, 975, 360},
        {&S::blueStepBox, "cboStep2", "", 12, true, nullptr, 2160, 1800, 975, 360},
        {&S::overDrawCheck, "chkOverDraw", "OverDraw", 0, false, nullptr, 120, 2400, 1065, 330},
        {&S::changeAngleCheck, "chkChangeAngle", "Change Angle", 0, false, nullptr, 1560, 2400, 1695, 255},
        {&S::drawModeFrame, "frameDrawMode", "ドローモード", 0, false, nullptr, 120, 2880, 1935, 615},
        {&S::normalDrawOption, "optNormalDraw", "通常", 0, false, &S::drawModeFrame, 120, 240, 960, 330},
        {&S::xorDrawOption, "optAbnormalDraw", "Ｘｏｒ", 0, false, &S::drawModeFrame, 1080, 240, 750, 330},
        {&S::ruleLabel, "Label4", "Rule", 12, true, nullptr, 2520, 2880, 615, 255},
        {&S::ruleBox, "cboRule", "", 0, false, nullptr, 2160, 3120, 1335, 300},
        {&S::okButton, "cmdOK", "OK", 9, true, nullptr, 120, 3720, 1095, 375},
        {&S::cancelButton, "cmdCancel", "Cancel", 9, true, nullptr, 2160, 3720, 1095, 375},
    };
    for (const ControlRow& row : rows) {
        QWidget* parent = row.parent ? static_cast<QWidget*>(this->*row.parent) : this;
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* widget = std::visit(
            [&](auto member) -> QWidget* {
                using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                Widget* made = nullptr;
                // Every check box shows the greyed state a stored 2 asks for.
                if constexpr (std::is_same_v<Widget, QComboBox>) made = MakeBox(parent, name);
                else if constexpr (std::is_same_v<Widget, QCheckBox>)
                    made = MakeWidget<GreyableCheckBox>(parent, name, caption);
                else made = MakeWidget<Widget>(parent, name, caption);
                this->*member = made;
                return made;
            },
            row.member);
        if (row.fontSize > 0) widget->setFont(JapaneseGothicFont(row.fontSize, row.bold));
        widget->setGeometry(row.parent ? TwipRect(row.left, row.top, row.width, row.height)
                                       : FormTwipRect(row.left, row.top, row.width, row.height));
    }

    // The initial choices, shown where the store holds no usable value.
    autoStepOption->setChecked(true);
    overDrawCheck->setChecked(true);
    normalDrawOption->setChecked(true);
    SetBackground(redStepBox, QColor(255, 0, 0));
    SetBackground(greenStepBox, QColor(0, 255, 0));
    SetBackground(blueStepBox, QColor(0, 0, 192));

    // This style draws a wider check mark than the layout allows for: give a
    // caption that would be cut off the room it needs, to the right, where
    // the row has space.
    for (QCheckBox* box : {overDrawCheck, changeAngleCheck}) {
        box->resize(qMax(box->width(), box->sizeHint().width()), box->height());
    }

    // Neither button answers Return: a Return in a box must not end the dialog.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::OnOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(versionAction, &QAction::triggered, this, [this] { ShowVersionBox(this); });
    connect(previewAction, &QAction::triggered, this, &SettingsDialog::OnPreviewClicked);

    // Fixed size, no minimise or maximise button; a dialog window, which the
    // window manager keeps out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(area.width(), menuBar->height() + area.height());
    const QRect origin = TwipRect(3735, 1635, 0, 0);
    move(origin.topLeft());
    setWindowTitle(QStringLiteral("スクリーンセーバーの設定"));
}

void SettingsDialog::Load()
{
    const auto boxes = NumericBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) FillWithNumbers({boxes[i].box}, kNumberBoxes[i].listLast);
    for (const Rule& rule : Rules()) {
        ruleBox->addItem(QString::fromLatin1(rule.name.data(), static_cast<qsizetype>(rule.name.size())));
    }

    const auto read = [this](const char* key) { return QString::fromStdString(store_.ReadSettingToEdit(key)); };
    widthBox->setEditText(read("LineWidth"));
    diameterBox->setEditText(read("Diameter"));
    speedBox->setEditText(read("Speed"));
    numberBox->setEditText(read("Number"));
    ruleBox->setEditText(read("Rule"));
    redStepBox->setEditText(read("RStep"));
    greenStepBox->setEditText(read("GStep"));
    blueStepBox->setEditText(read("BStep"));

    // A key that does not convert leaves its control at its initial choice:
    // the dialog is where the user repairs the store, so it must open.
    const auto readNumber = [this, &read](const char* key) -> std::optional<int> {
        const QString text = read(key);
        const auto value = BoxValue(text);
        if (!value) {
            loadProblems_ << QStringLiteral("The stored setting %1 holds %2, %3; the dialog shows its initial choice.")
                                 .arg(QString::fromLatin1(key), QuotedValue(text), QString::fromUtf8(kNotANumberInRange));
        }
        return value;
    };
    if (const auto overDraw = readNumber("OverDraw")) overDrawCheck->setCheckState(CheckStateOf(*overDraw, true));
    if (const auto changeAngle = readNumber("ChangeAngle")) {
        changeAngleCheck->setCheckState(CheckStateOf(*changeAngle, false));
    }
    const auto drawMode = readNumber("DrawMode");
    const auto changeMode = readNumber("ChangeMode");
    if (drawMode == Stored(DrawMode::OnBlack)) normalDrawOption->setChecked(true);
    if (drawMode == Stored(DrawMode::OnWhite)) xorDrawOption->setChecked(true);
    switch (changeMode.value_or(Stored(ChangeMode::Auto))) {
    case Stored(ChangeMode::Manual): manualStepOption->setChecked(true); break;
    case Stored(ChangeMode::Const): constStepOption->setChecked(true); break;
    case Stored(ChangeMode::Auto2): auto2StepOption->setChecked(true); break;
    default: autoStepOption->setChecked(true); break;
    }
}

void SettingsDialog::ReportLoadProblems()
{
    if (loadProblems_.isEmpty()) return;
    ShowMessage(loadProblems_.join(u'\n') + QStringLiteral("\n\nPress OK to store the settings as shown."));
}

std::array<SettingsDialog::NumericBox, SettingsDialog::BoxRows> SettingsDialog::NumericBoxes() const
{
    // In the order of the shared table, whose captions are the labels' texts.
    const std::array<QComboBox*, BoxRows> boxes{widthBox,   speedBox,     diameterBox, numberBox,
                                                redStepBox, greenStepBox, blueStepBox};
    static_assert(kNumberBoxes.size() == BoxRows);
    std::array<NumericBox, BoxRows> r;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const NumberBox& b = kNumberBoxes[i];
        r[i] = {boxes[i], b.key.data(), QString::fromUtf8(b.caption.data(), static_cast<qsizetype>(b.caption.size())),
                b.lowest, b.highest};
    }
    return r;
}

void SettingsDialog::OnOkClicked()
{
    if (!AllBoxesAreNumbers()) return;
    ClampBoxes();
    try {
        WriteSettings(store_);
    } catch (const StoreError& error) {
        ShowMessage(QStringLiteral("The settings could not be saved:\n%1\n\nYour entries are still in the dialog; "
                                   "press OK to try again.")
                        .arg(QString::fromStdString(error.what())));
        return;
    }
    accept();
}

bool SettingsDialog::AllBoxesAreNumbers()
{
    // Every box is checked before any is changed or written, so that a typing
    // slip loses none of the user's other entries.
    QStringList complaints;
    QComboBox* first = nullptr;
    for (const NumericBox& b : NumericBoxes()) {
        if (BoxValue(b.box->currentText())) continue;
        complaints << QString::fromStdString(NotANumberComplaint(b.name.toStdString(), b.box->currentText().toStdString()));
        if (!first) first = b.box;
    }
    if (!first) return true;
    ShowMessage(complaints.join(u'\n') + QStringLiteral("\n\nNothing was saved. Correct the box and press OK again."));
    first->setFocus(Qt::OtherFocusReason);
    if (first->lineEdit()) first->lineEdit()->selectAll();
    return false;
}

QString SettingsDialog::ClampedText(const NumericBox& b)
{
    // A box inside its range keeps its text as typed ("2.5" stays "2.5").
    const QString text = b.box->currentText();
    const int value = *BoxValue(text);
    if (value < b.lowest) return QString::number(b.lowest);
    if (value > b.highest) return QString::number(b.highest);
    return text;
}

void SettingsDialog::ClampBoxes()
{
    for (const NumericBox& b : NumericBoxes()) {
        const QString clamped = ClampedText(b);
        if (clamped != b.box->currentText()) b.box->setEditText(clamped);
    }
}

void SettingsDialog::WriteSettings(SettingsStore& target) const
{
    const DrawMode drawMode = xorDrawOption->isChecked() ? DrawMode::OnWhite : DrawMode::OnBlack;
    ChangeMode changeMode = ChangeMode::Auto;
    if (manualStepOption->isChecked()) changeMode = ChangeMode::Manual;
    else if (constStepOption->isChecked()) changeMode = ChangeMode::Const;
    else if (auto2StepOption->isChecked()) changeMode = ChangeMode::Auto2;

    // One write for all twelve keys: a dialog killed or a disk filling up
    // in the middle of it leaves the store all old or all new.
    StoreEntries entries;
    const auto write = [&entries](const char* key, const QString& text) {
        entries.emplace_back(key, text.toStdString());
    };
    // The store's key order, in which a file without the keys gets them.
    const auto boxes = NumericBoxes();
    for (const BoxRow row : {WidthRow, DiameterRow, SpeedRow, NumberRow, RedStepRow, GreenStepRow, BlueStepRow}) {
        write(boxes[row].key, ClampedText(boxes[row]));
    }
    write("OverDraw", StoredCheckText(overDrawCheck));
    write("ChangeAngle", StoredCheckText(changeAngleCheck));
    write("DrawMode", QString::number(Stored(drawMode)));
    write("ChangeMode", QString::number(Stored(changeMode)));
    write("Rule", ruleBox->currentText());  // any text: the saver runs "Standard" for a name it does not know
    target.WriteEditedSettings(entries);
}

void SettingsDialog::SetPreviewRunner(PreviewRunner runner)
{
    previewRunner_ = std::move(runner);
    previewAction->setVisible(static_cast<bool>(previewRunner_));
}

void SettingsDialog::OnPreviewClicked()
{
    if (!previewRunner_ || !AllBoxesAreNumbers()) return;
    // The entries go through a store in memory, so that the saver reads them
    // exactly as it would read them from the file after OK.
    MemoryStore entries;
    SettingsStore store(entries);
    store.WriteDefaultSettings();
    WriteSettings(store);
    previewRunner_(LoadSettings(store));
    // The saver held the keyboard: the dialog takes the focus back.
    activateWindow();
}

void SettingsDialog::ShowMessage(const QString& text)
{
    if (messageSink_) messageSink_(text);
}

}  // namespace pellex
