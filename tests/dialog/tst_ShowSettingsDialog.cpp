#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "dialog/ShowSettingsDialog.h"
#include "dialog/SettingsDialog.h"

using namespace pellex;

namespace {

// Runs `step` on the next modal window of type T, once it is up, unless
// `scope` has gone first. A step that does not close its window leaves the
// test to time out, so every step does.
template <typename T>
void OnNextModal(QObject* scope, std::function<void(T*)> step)
{
    auto* poll = new QTimer(scope);
    QObject::connect(poll, &QTimer::timeout, scope, [poll, step] {
        if (T* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            step(window);
        }
    });
    poll->start(10);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// The dialog as Main opens it: over the settings file in the user's config
// folder, here a temporary one.
class tst_ShowSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void okWritesTheSettingsFile();
    void cancelLeavesTheFileAsItWas();
    void storedKeyThatIsNoNumberIsReportedAndRepaired();
    void unreadableFileIsReportedAndKept();

private:
    std::unique_ptr<QTemporaryDir> configHome_;
    QString ini_;
};

void tst_ShowSettingsDialog::init()
{
    configHome_ = std::make_unique<QTemporaryDir>();
    QVERIFY(configHome_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_->path()));
    ini_ = configHome_->filePath("PellexSaver/PellexSaver.ini");
}

void tst_ShowSettingsDialog::okWritesTheSettingsFile()
{
    QObject scope;
    OnNextModal<SettingsDialog>(&scope, [](SettingsDialog* dialog) {
        dialog->findChild<QComboBox*>("cboLineWidth")->setEditText("7");
        dialog->findChild<QComboBox*>("cboRule")->setEditText("Fish2");
        dialog->findChild<QPushButton*>("cmdOK")->click();
    });
    QVERIFY(ShowSettingsDialog());

    // A file never written: the boxes showed the first-run defaults, and Init
    // goes with the batch, so the saver's first start keeps the choices.
    QCOMPARE(QString::fromUtf8(ReadAll(ini_)),
             QStringLiteral("[Setting]\nLineWidth=7\nDiameter=10\nSpeed=20\nNumber=5\nRStep=11\nGStep=13\nBStep=17\n"
                            "OverDraw=1\nChangeAngle=1\nDrawMode=1\nChangeMode=1\nRule=Fish2\nInit=Initialized\n"));
}

void tst_ShowSettingsDialog::cancelLeavesTheFileAsItWas()
{
    QObject scope;
    const QByteArray before = "; mine\n[Setting]\nInit=Initialized\nLineWidth=3\nRule=Chase\n";
    WriteAll(ini_, before);
    OnNextModal<SettingsDialog>(&scope, [](SettingsDialog* dialog) {
        dialog->findChild<QComboBox*>("cboLineWidth")->setEditText("9");
        dialog->findChild<QPushButton*>("cmdCancel")->click();
    });
    ShowSettingsDialog();
    QCOMPARE(ReadAll(ini_), before);
}

void tst_ShowSettingsDialog::storedKeyThatIsNoNumberIsReportedAndRepaired()
{
    QObject scope;
    WriteAll(ini_, "[Setting]\nDrawMode=xor\n");
    QString told;
    OnNextModal<QMessageBox>(&scope, [&scope, &told](QMessageBox* box) {
        told = box->text();
        box->accept();
        OnNextModal<SettingsDialog>(&scope, [](SettingsDialog* dialog) { dialog->findChild<QPushButton*>("cmdOK")->click(); });
    });
    ShowSettingsDialog();

    QVERIFY2(told.contains("DrawMode") && told.contains("\"xor\""), qPrintable(told));
    QVERIFY(ReadAll(ini_).contains("\nDrawMode=1\n"));
}

void tst_ShowSettingsDialog::unreadableFileIsReportedAndKept()
{
    QObject scope;
    const QByteArray before = "this is not a settings file\n";
    WriteAll(ini_, before);
    QString told;
    bool dialogShown = false;
    OnNextModal<SettingsDialog>(&scope, [&dialogShown](SettingsDialog* dialog) {
        dialogShown = true;
        dialog->reject();
    });
    OnNextModal<QMessageBox>(&scope, [&told](QMessageBox* box) {
        told = box->text();
        box->accept();
    });
    QVERIFY2(!ShowSettingsDialog(), "a failure reported as success");

    QVERIFY2(told.contains(ini_), qPrintable(told));
    QVERIFY(!dialogShown);
    QCOMPARE(ReadAll(ini_), before);
}

QTEST_MAIN(tst_ShowSettingsDialog)
#include "tst_ShowSettingsDialog.moc"
