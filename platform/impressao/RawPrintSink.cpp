#include "RawPrintSink.h"

#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>
#include <optional>
#include <sys/stat.h>

#include "ArquivoDeOutraConta.h"

namespace zorv {

namespace {

class SinkCups : public RawPrintSink {
public:
    ~SinkCups() override {
        if (trabalho_ > 0) CancelaTrabalho();
    }
    bool AbreImpressora(const QString& nome) override {
        if (trabalho_ > 0) CancelaTrabalho();
        nome_ = nome.toLocal8Bit();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome_.constData(), nullptr);
        if (!dest) {
            erro_ = QString::fromLocal8Bit(cupsLastErrorString());
            return false;
        }
        cupsFreeDests(1, dest);
        return true;
    }
    int IniciaTrabalho(const QString& titulo) override {
        if (trabalho_ > 0) return trabalho_;
        // The job's data travels on its own connection, so a cancel can go through the
        // default one while a document is open.
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        if (!http_) {
            erro_ = QString::fromLocal8Bit(cupsLastErrorString());
            return 0;
        }
        const QByteArray t = titulo.toLocal8Bit();
        const int job = cupsCreateJob(http_, nome_.constData(), t.constData(), 0, nullptr);
        if (job <= 0 || cupsStartDocument(http_, nome_.constData(), job, t.constData(), CUPS_FORMAT_RAW, 1) !=
                            HTTP_STATUS_CONTINUE) {
            erro_ = QString::fromLocal8Bit(cupsLastErrorString());
            if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, nome_.constData(), job, 1);
            FechaConexao();
            return 0;
        }
        trabalho_ = job;
        return job;
    }
    qint64 Escreve(const QByteArray& dados) override {
        if (trabalho_ <= 0) return -1;
        if (dados.isEmpty()) return 0;
        if (cupsWriteRequestData(http_, dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE) {
            erro_ = QString::fromLocal8Bit(cupsLastErrorString());
            return -1;
        }
        return dados.size();
    }
    bool TerminaTrabalho() override {
        if (trabalho_ <= 0) return true;
        const ipp_status_t st = cupsFinishDocument(http_, nome_.constData());
        const bool ok = st <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (!ok) erro_ = QString::fromLocal8Bit(cupsLastErrorString());
        trabalho_ = 0;
        FechaConexao();
        return ok;
    }
    void CancelaTrabalho() override {
        if (trabalho_ <= 0) return;
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome_.constData(), trabalho_, 1);
        trabalho_ = 0;
        FechaConexao();
    }
    bool TrabalhoAberto() const override { return trabalho_ > 0; }
    QString Erro() const override { return erro_; }

private:
    void FechaConexao() {
        if (http_) httpClose(http_);
        http_ = nullptr;
    }
    QByteArray nome_;
    http_t* http_ = nullptr;
    int trabalho_ = 0;
    QString erro_;
};

class SinkArquivo : public RawPrintSink {
public:
    explicit SinkArquivo(const QString& caminho) : arquivo_(caminho) {}
    ~SinkArquivo() override {
        if (aberto_) CancelaTrabalho();
    }
    bool AbreImpressora(const QString&) override { return true; }
    int IniciaTrabalho(const QString&) override {
        if (aberto_) return 1;
        novo_ = !arquivo_.exists();
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            erro_ = arquivo_.errorString();
            return 0;
        }
        // Another account's file in a shared folder is not written into: the job would sit in a
        // file its owner controls and reads.
        struct stat st {};
        struct stat pasta {};
        if (::fstat(arquivo_.handle(), &st) == 0 &&
            ::stat(QFile::encodeName(QFileInfo(arquivo_).absolutePath()).constData(), &pasta) == 0)
            if (const std::optional<QString> recusa = ArquivoDeOutraConta(pasta, st)) {
                arquivo_.close();
                erro_ = *recusa;
                return 0;
            }
        inicio_ = arquivo_.size();
        aberto_ = true;
        falhou_ = false;
        return 1;
    }
    qint64 Escreve(const QByteArray& dados) override {
        if (!aberto_) return -1;
        const qint64 n = arquivo_.write(dados);
        if (n != dados.size()) {
            erro_ = arquivo_.errorString();
            falhou_ = true;
        }
        return n;
    }
    // A job with a failed write is not ended as done: it is taken back out of the file.
    bool TerminaTrabalho() override {
        if (!aberto_) return true;
        if (falhou_ || !arquivo_.flush()) {
            if (!falhou_) erro_ = arquivo_.errorString();
            CancelaTrabalho();
            return false;
        }
        arquivo_.close();
        aberto_ = false;
        return true;
    }
    // The file goes back to what it held before the job; one the job created goes away.
    void CancelaTrabalho() override {
        if (!aberto_) return;
        arquivo_.close();
        aberto_ = false;
        if (novo_)
            QFile::remove(arquivo_.fileName());
        else
            QFile::resize(arquivo_.fileName(), inicio_);
    }
    bool TrabalhoAberto() const override { return aberto_; }
    QString Erro() const override { return erro_; }

private:
    QFile arquivo_;
    qint64 inicio_ = 0;
    bool aberto_ = false;
    bool novo_ = false;
    bool falhou_ = false;
    QString erro_;
};

} // namespace

std::unique_ptr<RawPrintSink> RawPrintSink::Cups() { return std::make_unique<SinkCups>(); }

std::unique_ptr<RawPrintSink> RawPrintSink::Arquivo(const QString& caminho) {
    return std::make_unique<SinkArquivo>(caminho);
}

QString ImpressoraPadraoCups() {
    const char* nome = cupsGetDefault();
    return nome ? QString::fromLocal8Bit(nome) : QString();
}

} // namespace zorv
