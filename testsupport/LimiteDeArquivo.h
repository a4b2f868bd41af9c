#pragma once
// A full disk as a writer meets it: while a LimiteDeArquivo lives, no file of the process grows
// past the limit, and the write that would pass it fails (EFBIG) instead of ending the process.
#include <QDir>
#include <QString>
#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace zorv::teste {

class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(qint64 bytes) : sinal_(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &anterior_), 0);
        rlimit limite = anterior_;
        limite.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    ~LimiteDeArquivo() {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteDeArquivo(const LimiteDeArquivo&) = delete;
    LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;

    // Where a file of `tamanho` bytes is cut: no room at all, room for half of it, and for all of
    // it but its last byte (which a writer's last flush carries).
    static std::vector<qint64> Cortes(qint64 tamanho) { return {0, tamanho / 2, tamanho - 1}; }

private:
    rlimit anterior_{};
    void (*sinal_)(int);
};

// Every name in the folder, hidden ones included, as one text: what a failed writer left there.
inline std::string ConteudoDaPasta(const QString& pasta) {
    return QDir(pasta)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .join(QStringLiteral(", "))
        .toStdString();
}

} // namespace zorv::teste
