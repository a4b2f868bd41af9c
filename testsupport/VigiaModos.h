#pragma once
// Records the permission bits of every file that appears in some folders (and in folders made
// inside them) each time the file is created, written, closed, renamed in or changed: whether a
// file was ever, even while being written, more readable than it ends.
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zorv::teste {

class VigiaModos {
public:
    explicit VigiaModos(const QStringList& pastas) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString& p : pastas)
            Vigia(p);
        linha_ = std::thread([this] { Laco(); });
    }
    ~VigiaModos() { Para(); }

    // Stops watching after the events already queued; the modes seen, by path.
    QMap<QString, QSet<mode_t>> Para() {
        if (linha_.joinable()) {
            parar_ = true;
            linha_.join();
            ::close(fd_);
        }
        QMutexLocker l(&mutex_);
        return modos_;
    }

private:
    static constexpr uint32_t kEventos = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_TO;

    void Vigia(const QString& pasta) {
        const int wd = ::inotify_add_watch(fd_, QFile::encodeName(pasta).constData(), kEventos);
        if (wd < 0) return;
        {
            QMutexLocker l(&mutex_);
            pastas_[wd] = pasta;
        }
        // What appeared before the watch began.
        if (DIR* d = ::opendir(QFile::encodeName(pasta).constData())) {
            while (const dirent* e = ::readdir(d)) {
                const QString nome = QFile::decodeName(e->d_name);
                if (nome != QLatin1String(".") && nome != QLatin1String(".."))
                    Registra(pasta + QLatin1Char('/') + nome, true);
            }
            ::closedir(d);
        }
    }

    void Registra(const QString& caminho, bool criado) {
        struct stat st {};
        if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            if (criado) Vigia(caminho);
            return;
        }
        if (!S_ISREG(st.st_mode)) return;
        QMutexLocker l(&mutex_);
        modos_[caminho].insert(st.st_mode & 07777);
    }

    void Laco() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, 20);
            if (n <= 0) {
                if (parar_) return;
                continue;
            }
            const ssize_t lidos = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < lidos;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                if (!e->len) continue;
                QString pasta;
                {
                    QMutexLocker l(&mutex_);
                    pasta = pastas_.value(e->wd);
                }
                if (!pasta.isEmpty())
                    Registra(pasta + QLatin1Char('/') + QFile::decodeName(e->name), e->mask & IN_CREATE);
            }
        }
    }

    int fd_ = -1;
    std::thread linha_;
    std::atomic<bool> parar_{false};
    QMutex mutex_;
    QMap<int, QString> pastas_;
    QMap<QString, QSet<mode_t>> modos_;
};

} // namespace zorv::teste
