#include "RawPrintSink.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArquivoComum.h"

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
    explicit SinkArquivo(const QString& caminho) : caminho_(caminho) {}
    ~SinkArquivo() override {
        if (arquivo_) CancelaTrabalho();
    }
    bool AbreImpressora(const QString&) override { return true; }
    // Only a regular file of the name takes the job: a pipe or a device there is refused without
    // waiting for it, a link too (never followed), and so is another account's file in a shared
    // folder.
    int IniciaTrabalho(const QString&) override {
        if (arquivo_) return 1;
        auto arquivo = std::make_unique<ArquivoComum>(caminho_, O_WRONLY | O_APPEND | O_CREAT);
        if (arquivo->estado() != ArquivoComum::Estado::Aberto) {
            erro_ = arquivo->Recusa().isEmpty() ? Motivo(arquivo->Numero()) : arquivo->Recusa();
            return 0;
        }
        struct stat st {};
        if (::fstat(arquivo->fd(), &st) != 0) {
            erro_ = Motivo(errno);
            arquivo->RemoveCriado();
            return 0;
        }
        arquivo_ = std::move(arquivo);
        inicio_ = st.st_size;
        falhou_ = false;
        return 1;
    }
    qint64 Escreve(const QByteArray& dados) override {
        if (!arquivo_) return -1;
        qint64 feito = 0;
        while (feito < dados.size()) {
            const ssize_t n =
                ::write(arquivo_->fd(), dados.constData() + feito, size_t(dados.size() - feito));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                erro_ = Motivo(n < 0 ? errno : EIO);
                falhou_ = true;
                break;
            }
            feito += n;
        }
        return feito;
    }
    // A job with a failed write is not ended as done: it is taken back out of the file.
    bool TerminaTrabalho() override {
        if (!arquivo_) return true;
        if (!falhou_ && ::fsync(arquivo_->fd()) != 0) {
            erro_ = Motivo(errno);
            falhou_ = true;
        }
        if (falhou_) {
            CancelaTrabalho();
            return false;
        }
        const int fechou = arquivo_->Fecha();
        arquivo_.reset();
        if (fechou != 0) erro_ = Motivo(fechou);
        return fechou == 0;
    }
    // The file goes back to what it held before the job; one the job created goes away. Both
    // through the file opened, never through whatever the name holds now.
    void CancelaTrabalho() override {
        if (!arquivo_) return;
        if (arquivo_->Criado())
            arquivo_->RemoveCriado();
        else if (::ftruncate(arquivo_->fd(), inicio_) != 0)
            erro_ = Motivo(errno);
        arquivo_.reset();
    }
    bool TrabalhoAberto() const override { return arquivo_ != nullptr; }
    QString Erro() const override { return erro_; }

private:
    static QString Motivo(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

    QString caminho_;
    std::unique_ptr<ArquivoComum> arquivo_; // while a job is open
    off_t inicio_ = 0;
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
