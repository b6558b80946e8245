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
    mnuVersion = menuBar->addAction(QStringLiteral("Version"));
    mnuVersion->setObjectName(QStringLiteral("mnuVersion"));
    mnuPreview = menuBar->addAction(QStringLiteral("Preview"));
    mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    mnuPreview->setVisible(false);  // until the app says how to run the saver
    const QRect area = TwipRect(0, 0, 3555, 4170);
    menuBar->setGeometry(0, 0, area.width(), menuBar->sizeHint().height());

    const auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(FormTwipRect(left, top, width, height));
    };
    const auto placeIn = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(TwipRect(left, top, width, height));
    };

    lbl1 = MakeWidget<QLabel>(this, QStringLiteral("lbl1"), QStringLiteral("Width"));
    lbl1->setFont(JapaneseGothicFont(12, true));
    place(lbl1, 0, 120, 870, 255);
    cboLineWidth = MakeBox(this, QStringLiteral("cboLineWidth"));
    cboLineWidth->setEditText(QStringLiteral("3"));
    place(cboLineWidth, 720, 120, 855, 300);

    Label1 = MakeWidget<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Speed"));
    Label1->setFont(JapaneseGothicFont(12, true));
    place(Label1, 1680, 120, 735, 255);
    cboSpeed = MakeBox(this, QStringLiteral("cboSpeed"));
    cboSpeed->setEditText(QStringLiteral("1"));
    place(cboSpeed, 2400, 120, 855, 300);

    Label2 = MakeWidget<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Diameter"));
    Label2->setFont(JapaneseGothicFont(9, true));
    place(Label2, 0, 600, 870, 255);
    cboDiameter = MakeBox(this, QStringLiteral("cboDiameter"));
    place(cboDiameter, 840, 600, 855, 300);

    Label3 = MakeWidget<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Number"));
    Label3->setFont(JapaneseGothicFont(12, true));
    place(Label3, 1800, 600, 975, 255);
    cboNumber = MakeBox(this, QStringLiteral("cboNumber"));
    place(cboNumber, 2760, 600, 735, 300);

    Frame1 = MakeWidget<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Line Color Change Step"));
    place(Frame1, 120, 960, 3135, 1335);
    const QFont optionFont = JapaneseGothicFont(8.25, true);
    optAuto = MakeWidget<QRadioButton>(Frame1, QStringLiteral("optAuto"), QStringLiteral("Auto"));
    optAuto->setFont(optionFont);
    optAuto->setChecked(true);
    placeIn(optAuto, 120, 360, 735, 255);
    optAuto2 = MakeWidget<QRadioButton>(Frame1, QStringLiteral("optAuto2"), QStringLiteral("Auto2"));
    optAuto2->setFont(optionFont);
    placeIn(optAuto2, 840, 240, 855, 255);
    optManual = MakeWidget<QRadioButton>(Frame1, QStringLiteral("optManual"), QStringLiteral("Manual"));
    optManual->setFont(optionFont);
    placeIn(optManual, 1320, 480, 975, 255);
    optConst = MakeWidget<QRadioButton>(Frame1, QStringLiteral("optConst"), QStringLiteral("Const"));
    optConst->setFont(optionFont);
    placeIn(optConst, 2160, 240, 855, 255);

    Frame2 = MakeWidget<QGroupBox>(Frame1, QStringLiteral("Frame2"), QStringLiteral("Manual Setting"));
    placeIn(Frame2, 0, 600, 3135, 735);
    const std::array<QColor, 3> stepColors{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 192)};
    for (int i = 0; i < 3; ++i) {
        // The red box sits in the frame, the other two on the form, all in one row.
        cboStep[i] = MakeBox(i == 0 ? static_cast<QWidget*>(Frame2) : this, QStringLiteral("cboStep%1").arg(i));
        cboStep[i]->setEditText(QStringLiteral("3"));
        cboStep[i]->setFont(JapaneseGothicFont(12, true));
        SetBackground(cboStep[i], stepColors[i]);
    }
    placeIn(cboStep[0], 120, 240, 975, 360);
    place(cboStep[1], 1200, 1800, 975, 360);
    place(cboStep[2], 2160, 1800, 975, 360);

    chkOverDraw = MakeWidget<GreyableCheckBox>(this, QStringLiteral("chkOverDraw"), QStringLiteral("OverDraw"));
    chkOverDraw->setChecked(true);
    place(chkOverDraw, 120, 2400, 1065, 330);
    chkChangeAngle =
        MakeWidget<GreyableCheckBox>(this, QStringLiteral("chkChangeAngle"), QStringLiteral("Change Angle"));
    place(chkChangeAngle, 1560, 2400, 1695, 255);
    // This style draws a wider check mark than the layout allows for: give a
    // caption that would be cut off the room it needs, to the right, where
    // the row has space.
    for (QCheckBox* box : {chkOverDraw, chkChangeAngle}) {
        box->resize(qMax(box->width(), box->sizeHint().width()), box->height());
    }

    frameDrawMode = MakeWidget<QGroupBox>(this, QStringLiteral("frameDrawMode"), QStringLiteral("ドローモード"));
    place(frameDrawMode, 120, 2880, 1935, 615);
    optNormalDraw = MakeWidget<QRadioButton>(frameDrawMode, QStringLiteral("optNormalDraw"), QStringLiteral("通常"));
    optNormalDraw->setChecked(true);
    placeIn(optNormalDraw, 120, 240, 960, 330);
    optAbnormalDraw = MakeWidget<QRadioButton>(frameDrawMode, QStringLiteral("optAbnormalDraw"), QStringLiteral("Ｘｏｒ"));
    placeIn(optAbnormalDraw, 1080, 240, 750, 330);

    Label4 = MakeWidget<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Rule"));
    Label4->setFont(JapaneseGothicFont(12, true));
    place(Label4, 2520, 2880, 615, 255);
    cboRule = MakeBox(this, QStringLiteral("cboRule"));
    place(cboRule, 2160, 3120, 1335, 300);

    const QFont buttonFont = JapaneseGothicFont(9, true);
    cmdOK = MakeWidget<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setFont(buttonFont);
    place(cmdOK, 120, 3720, 1095, 375);
    cmdCancel = MakeWidget<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdCancel->setFont(buttonFont);
    place(cmdCancel, 2160, 3720, 1095, 375);
    // Neither button answers Return: a Return in a box must not end the dialog.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &SettingsDialog::OnOkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuVersion, &QAction::triggered, this, [this] { ShowVersionBox(this); });
    connect(mnuPreview, &QAction::triggered, this, &SettingsDialog::OnPreviewClicked);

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
        cboRule->addItem(QString::fromLatin1(rule.name.data(), static_cast<qsizetype>(rule.name.size())));
    }

    const auto read = [this](const char* key) { return QString::fromStdString(store_.ReadSettingToEdit(key)); };
    cboLineWidth->setEditText(read("LineWidth"));
    cboDiameter->setEditText(read("Diameter"));
    cboSpeed->setEditText(read("Speed"));
    cboNumber->setEditText(read("Number"));
    cboRule->setEditText(read("Rule"));
    cboStep[0]->setEditText(read("RStep"));
    cboStep[1]->setEditText(read("GStep"));
    cboStep[2]->setEditText(read("BStep"));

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
    if (const auto overDraw = readNumber("OverDraw")) chkOverDraw->setCheckState(CheckStateOf(*overDraw, true));
    if (const auto changeAngle = readNumber("ChangeAngle")) {
        chkChangeAngle->setCheckState(CheckStateOf(*changeAngle, false));
    }
    const auto drawMode = readNumber("DrawMode");
    const auto changeMode = readNumber("ChangeMode");
    if (drawMode == Stored(DrawMode::OnBlack)) optNormalDraw->setChecked(true);
    if (drawMode == Stored(DrawMode::OnWhite)) optAbnormalDraw->setChecked(true);
    switch (changeMode.value_or(Stored(ChangeMode::Auto))) {
    case Stored(ChangeMode::Manual): optManual->setChecked(true); break;
    case Stored(ChangeMode::Const): optConst->setChecked(true); break;
    case Stored(ChangeMode::Auto2): optAuto2->setChecked(true); break;
    default: optAuto->setChecked(true); break;
    }
}

void SettingsDialog::ReportLoadProblems()
{
    if (loadProblems_.isEmpty()) return;
    ShowMessage(loadProblems_.join(u'\n') + QStringLiteral("\n\nPress OK to store the settings as shown."));
}

std::array<SettingsDialog::NumericBox, 7> SettingsDialog::NumericBoxes() const
{
    // In the order of the shared table, whose captions are the labels' texts.
    const std::array<QComboBox*, 7> boxes{cboLineWidth, cboSpeed,   cboDiameter, cboNumber,
                                          cboStep[0],   cboStep[1], cboStep[2]};
    std::array<NumericBox, 7> r;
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
    const DrawMode drawMode = optAbnormalDraw->isChecked() ? DrawMode::OnWhite : DrawMode::OnBlack;
    ChangeMode changeMode = ChangeMode::Auto;
    if (optManual->isChecked()) changeMode = ChangeMode::Manual;
    else if (optConst->isChecked()) changeMode = ChangeMode::Const;
    else if (optAuto2->isChecked()) changeMode = ChangeMode::Auto2;

    // One write for all twelve keys: a dialog killed or a disk filling up
    // in the middle of it leaves the store all old or all new.
    StoreEntries entries;
    const auto write = [&entries](const char* key, const QString& text) {
        entries.emplace_back(key, text.toStdString());
    };
    const auto boxes = NumericBoxes();
    const auto writeBox = [&](const QComboBox* box) {
        for (const NumericBox& b : boxes) {
            if (b.box == box) write(b.key, ClampedText(b));
        }
    };
    writeBox(cboLineWidth);
    writeBox(cboDiameter);
    writeBox(cboSpeed);
    writeBox(cboNumber);
    writeBox(cboStep[0]);
    writeBox(cboStep[1]);
    writeBox(cboStep[2]);
    write("OverDraw", StoredCheckText(chkOverDraw));
    write("ChangeAngle", StoredCheckText(chkChangeAngle));
    write("DrawMode", QString::number(Stored(drawMode)));
    write("ChangeMode", QString::number(Stored(changeMode)));
    write("Rule", cboRule->currentText());  // any text: the saver runs "Standard" for a name it does not know
    target.WriteEditedSettings(entries);
}

void SettingsDialog::SetPreviewRunner(PreviewRunner runner)
{
    previewRunner_ = std::move(runner);
    mnuPreview->setVisible(static_cast<bool>(previewRunner_));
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
