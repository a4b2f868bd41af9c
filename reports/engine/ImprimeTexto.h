#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "RawPrintSink.h"

namespace zorv {

// Error numbers of the raw printer.
inline constexpr long kErroAbrirImpressora = qint32(0x80040001);
inline constexpr long kErroImprimirDados = qint32(0x80040002);

// Plain text straight to a printer that understands Epson ESC/P, past the driver: a job
// starts on the first write with the printer's initialisation string; accented letters are
// struck as base letter, backspace and accent sign; a page buffer can be filled by position.
class ImprimeTexto {
public:
    // The printer backend; CUPS when none is given. Opens the current printer, raising
    // kErroAbrirImpressora when it cannot.
    explicit ImprimeTexto(std::unique_ptr<RawPrintSink> sink = {});
    ~ImprimeTexto();
    ImprimeTexto(const ImprimeTexto&) = delete;
    ImprimeTexto& operator=(const ImprimeTexto&) = delete;

    bool ParaArquivo = false;
    QString TituloTarefa;
    QString ArquivoSaida;
    QString ResetCode;

    QString NomeDevice() const { return nomeDevice_; }
    void SetNomeDevice(const QString& nome);

    long MaxLinhas() const { return maxLinhas_; }
    // 1 to 127 (one character of the ESC "C" command); other values raise error 5.
    void SetMaxLinhas(long linhas);
    long LargLinha() const { return largLinha_; }
    void SetLargLinha(long colunas) { largLinha_ = colunas; }

    void Imprime(const QVariantList& itens);
    void Imprime(const QString& texto) { Imprime(QVariantList{texto}); }
    void EndPage();
    // Hands the job to the printer; kErroImprimirDados when the printer refused it.
    void EndDoc();
    void KillDoc();
    void Eject();

    // The page buffer composed by Say, ready to print.
    QString MontaInfo() const;
    void Say(long& linha, long& coluna, const QVariant& valor);

    // The default initialisation string for a page of `linhas` lines.
    static QString CodigoInicial(long linhas);
    // Accented letters as letter, backspace and accent; ª, º and ° in the printer's codes.
    static QString ConverteAcentos(const QString& texto);

private:
    void AbreImpressora();
    void LimpaBuffer();

    std::unique_ptr<RawPrintSink> impressora_;
    std::unique_ptr<RawPrintSink> arquivo_;
    RawPrintSink* trabalho_ = nullptr; // the sink of the open job
    QString nomeDevice_;
    long maxLinhas_ = 66;
    long largLinha_ = 80;
    bool enviaReset_ = true;
    QString resetPadrao_;
    QStringList buffer_;
};

} // namespace zorv
