#pragma once
// The update check and download: compares the version list on the update server with the
// version record of a program file, fetches the program's package, checks it and starts it.
#include "platform/net/wininet.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace forms {
class ProgressBar;
}

// The texts the updater answers with.
namespace upqlm {
inline const QString kNoList = QStringLiteral("请到Quilmo题库网站下载更新！");
inline const QString kUpToDate = QStringLiteral("文件已是最新文件，不需要更新！");
inline const QString kUpdate = QStringLiteral("有最新Quilmo题库软件需要更新！");
inline const QString kFailed = QStringLiteral("文件更新不成功，请到我的网站进行更新！");
inline const QString kDone = QStringLiteral("文件更新成功，请重新启动题库软件！");
inline const QString kNoVersion = QStringLiteral("找不到题库软件的程序文件或它的版本信息，不能检查更新！");
inline const QString kTitle = QStringLiteral("Quilmo题库升级");
inline const QString kBarText = QStringLiteral("Quilmo软件升级");
inline const QString kChecking = QStringLiteral("正在检查更新，请稍候……");
inline const QString kCancelled = QStringLiteral("更新已取消，题库软件没有改动！");
inline const QString kAskCancel = QStringLiteral("正在下载更新，要取消更新吗？");
inline const QString kCancelCaption = QStringLiteral("取消(&C)");

// A version list is a few lines; a longer answer is refused as no list.
constexpr qint64 kMaxListBytes = 1 << 20;

// What the version list gives for one program: "<version>,<size>,<sha256>", the version in
// the digit form (350313) or dotted (3.5.0.313).
struct Listed
{
    QString version;
    qint64 size = -1;
    QByteArray sha256; // lower-case hex
    bool verifiable() const { return size >= 0 && sha256.size() == 64; }
};
Listed ParseListed(const QString& value);
// Whether the listed version is newer than the local one: dotted versions part by part; in
// the digit form the number of the listed value's first six characters against the number of
// the program's digits. Nothing when the listed version cannot be read.
std::optional<bool> IsNewer(const std::array<uint16_t, 4>& local, const QString& listed);
} // namespace upqlm

class clsUPQLM : public QObject
{
    Q_OBJECT
public:
    explicit clsUPQLM(QObject* parent = nullptr);
    ~clsUPQLM() override;

    // How long the network may keep a request waiting: connecting up to the response's
    // headers, and the least progress in each window of a transfer.
    struct Deadlines
    {
        int firstByteMs = net::InternetOptions{}.firstByteMs;
        qint64 minBytesPerSecond = net::InternetOptions{}.minBytesPerSecond;
        int windowMs = net::InternetOptions{}.windowMs;
    };
    void setDeadlines(const Deadlines& d) { deadlines_ = d; }

    void upProBar(forms::ProgressBar* bar) { bar_ = bar; }
    QString DisplayVerInfo(const QString& strPathFile);
    // The package of the program under its own name (QuilmoTK.EXE); kCancelled after Cancel.
    QString FileDown(const QString& mFilName);
    // Stops the request under way at once (from the window's events while it waits).
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    // The suite's program for a command-line name ("QuilmoTK.EXE", the extension in any
    // case): its own spelling without the extension, or empty for any other name.
    static QString ProgramName(const QString& fileName);
    // Seconds the running program is given to close before it is ended.
    static constexpr int kCloseGraceMs = 5000;

signals:
    void DownLoadOver();

private:
    bool GetFile(const QString& name, const upqlm::Listed* expect = nullptr);
    void OpenURL(qint64 maxBytes);
    bool SaveToFile(qint64 length, const upqlm::Listed* expect);
    QString GetHeader(const QString& name) const;
    void CloseHandles();
    QString listFile() const;

    QString mUrl, mLocalFile;
    bool mConnected = false;
    std::unique_ptr<net::Internet> hInternet;
    std::unique_ptr<net::UrlRequest> hUrl;
    QByteArray mHeaders;
    forms::ProgressBar* bar_ = nullptr;
    Deadlines deadlines_;
    bool cancelled_ = false;
};
