/*
 * Filters Qt's log output through one process-wide handler that remembers the texts it has seen.
 */
#include "app/QuietMessages.h"

#include <mutex>
#include <string>

#include <QSet>
#include <QString>
#include <QtGlobal>

#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

constexpr qsizetype kMostDistinctMessages = 100;
constexpr int kLongestMessage = 1000;  // characters; a line, not a dump

void QuietHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    static std::mutex mutex;
    static QSet<QString> seen;
    static bool stoppedTelling = false;
    // Qt may log from several threads at once.
    const std::lock_guard lock(mutex);
    if (stoppedTelling || seen.contains(message)) return;
    seen.insert(message);
    std::string line;
    // The 101st distinct message is replaced by the closing notice; after it the flag drops
    // everything, so the set stops growing at 101 texts.
    if (seen.size() > kMostDistinctMessages) {
        stoppedTelling = true;
        line = "pellexsaver: too many messages; no more are shown";
    } else {
        line = message.left(kLongestMessage).toStdString();
    }
    line += '\n';
    WriteStderrWithoutWaiting(line);
}

}  // namespace

void InstallQuietMessageHandler()
{
    qInstallMessageHandler(QuietHandler);
}

}  // namespace pellex
