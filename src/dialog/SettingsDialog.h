#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QAction;
class QRect;

namespace pellex {

class SettingsStore;

// The settings dialog: edits every setting of the saver and writes them to
// the store on OK. Cancel, Escape and closing from the frame write nothing.
// The store is loaded when the dialog is built.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(SettingsStore& store, QWidget* parent = nullptr);

    // Stored settings the dialog could not show, one sentence each naming
    // the key and its text; their controls show their initial choice.
    const QStringList& LoadProblems() const { return loadProblems_; }
    // Tells the user about LoadProblems(), if there are any. Called once the
    // dialog is on screen, so that the message does not hide it.
    void ReportLoadProblems();

    // Where messages for the user go: a warning box by default. Tests record
    // them instead of answering a modal box.
    using MessageSink = std::function<void(const QString& text)>;
    void SetMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }

    // Runs the saver with the given settings and returns when it has ended;
    // the app supplies it, since the dialog shows nothing but itself. Without
    // one, Preview is not offered.
    using PreviewRunner = std::function<void(const Settings& settings)>;
    void SetPreviewRunner(PreviewRunner runner);

private:
    struct NumericBox {
        QComboBox* box;
        const char* key;
        QString name;  // as the user sees it, for messages
        int lowest;    // the box's range; outside it the text becomes the bound
        int highest;
    };

    void BuildControls();
    void Load();
    void OnOkClicked();
    // Shows the saver with the entries as OK would store them, and leaves
    // the entries and the store as they were.
    void OnPreviewClicked();
    // False, after telling the user, when a box does not hold a 16-bit number.
    bool AllBoxesAreNumbers();
    // A box's text as OK stores it: the nearer bound when its number lies
    // outside the box's range, else the text as typed.
    static QString ClampedText(const NumericBox& b);
    void ClampBoxes();
    // Every key but Init, from the controls, boxes clamped.
    void WriteSettings(SettingsStore& target) const;
    void ShowMessage(const QString& text);

    QRect TwipRect(int left, int top, int width, int height) const;
    QRect FormTwipRect(int left, int top, int width, int height) const;
    // The numeric boxes in the order the user reads them, for messages.
    enum BoxRow { WidthRow, SpeedRow, DiameterRow, NumberRow, RedStepRow, GreenStepRow, BlueStepRow, BoxRows };
    std::array<NumericBox, BoxRows> NumericBoxes() const;

    SettingsStore& store_;
    QStringList loadProblems_;
    MessageSink messageSink_;
    PreviewRunner previewRunner_;

    QMenuBar* menuBar = nullptr;
    QAction* versionAction = nullptr;
    QAction* previewAction = nullptr;
    QLabel* widthLabel = nullptr;
    QComboBox* widthBox = nullptr;
    QLabel* speedLabel = nullptr;
    QComboBox* speedBox = nullptr;
    QLabel* diameterLabel = nullptr;
    QComboBox* diameterBox = nullptr;
    QLabel* numberLabel = nullptr;
    QComboBox* numberBox = nullptr;
    QGroupBox* colorStepFrame = nullptr;
    QRadioButton* autoStepOption = nullptr;
    QRadioButton* auto2StepOption = nullptr;
    QRadioButton* manualStepOption = nullptr;
    QRadioButton* constStepOption = nullptr;
    QGroupBox* stepFrame = nullptr;
    QComboBox* redStepBox = nullptr;
    QComboBox* greenStepBox = nullptr;
    QComboBox* blueStepBox = nullptr;
    QCheckBox* overDrawCheck = nullptr;
    QCheckBox* changeAngleCheck = nullptr;
    QGroupBox* drawModeFrame = nullptr;
    QRadioButton* normalDrawOption = nullptr;
    QRadioButton* xorDrawOption = nullptr;
    QLabel* ruleLabel = nullptr;
    QComboBox* ruleBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

}  // namespace pellex
