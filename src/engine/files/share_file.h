#pragma once
// A file on a Windows share, never written. On Linux it is read through libsmbclient as a guest (user
// "guest", no password); on Windows the file system opens the UNC path with the account's own login.
// Either way nothing waits on the share for long: opening (finding the host, connecting, logging in,
// opening the file) and each read give up after 4.5 s, whatever the server does.
#include <QIODevice>
#include <memory>

namespace orvane {

class ShareFile : public QIODevice {
public:
    // `location`: an smb:// URL as shareUrl() makes it; on Windows a UNC path as uncPath() makes it.
    explicit ShareFile(const QString &location);
    ~ShareFile() override;

    // Read only; false when the file cannot be opened in time (errorString() says why).
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Handle;
    QByteArray location_;   // UTF-8
    std::shared_ptr<Handle> handle_;   // the open file, shared with the calls queued for it
    qint64 size_ = 0;
    qint64 offset_ = 0;                // where the next read starts
    bool broken_ = false;              // a read failed or ran past its limit: nothing more is read
};

} // namespace orvane
