/*
 * Sends text to a raw printer sink, or appends it to a file when ParaArquivo is set. The job opens
 * on the first Imprime and is led once by the reset string; EndDoc or KillDoc closes it and arms
 * the reset again for the next job. Every write goes through ConverteAcentos and then ParaWin1252,
 * and a short write raises kErroImprimirDados. Separately, Say fills a page buffer of MaxLinhas
 * lines by LargLinha columns, and MontaInfo turns it into one page. SetMaxLinhas rebuilds both the
 * default reset string and that buffer.
 */
#include "ImprimeTexto.h"

#include <QPrinter>

#include "ArquivoEmUso.h"
#include "Contexto.h"
#include "GErro.h"
#include "Janelas.h"
#include "Numeros.h"
#include "ReportEngineInterno.h"
#include "Win1252.h"

namespace zorv {

namespace {

constexpr QChar ESC(27);

// One accented letter, printed as its base letter, a backspace and the sign struck over it.
struct Acento {
    char16_t letra;
    char16_t base;
    char16_t sinal;
};
constexpr Acento kAcentos[] = {
    {u'À', u'A', u'`'},  {u'È', u'E', u'`'},  {u'à', u'a', u'`'},  {u'è', u'e', u'`'},  {u'Á', u'A', u'\''},
    {u'É', u'E', u'\''}, {u'Í', u'I', u'\''}, {u'Ó', u'O', u'\''}, {u'Ú', u'U', u'\''}, {u'á', u'a', u'\''},
    {u'é', u'e', u'\''}, {u'í', u'i', u'\''}, {u'ó', u'o', u'\''}, {u'ú', u'u', u'\''}, {u'Ç', u'C', u','},
    {u'ç', u'c', u','},  {u'Â', u'A', u'^'},  {u'Ê', u'E', u'^'},  {u'Ô', u'O', u'^'},  {u'â', u'a', u'^'},
    {u'ê', u'e', u'^'},  {u'ô', u'o', u'^'},  {u'Ã', u'A', u'~'},  {u'Ñ', u'N', u'~'},  {u'Õ', u'O', u'~'},
    {u'ã', u'a', u'~'},  {u'ñ', u'n', u'~'},  {u'õ', u'o', u'~'},  {u'Ü', u'U', u'"'},  {u'ü', u'u', u'"'},
};

} // namespace

// A null sink falls back to RawPrintSink::Cups(). The device is the program printer's name, else
// the CUPS default. Opening it throws before the page is set up, so a failed open leaves no
// object.
ImprimeTexto::ImprimeTexto(std::unique_ptr<RawPrintSink> sink)
    : impressora_(sink ? std::move(sink) : RawPrintSink::Cups()) {
    TituloTarefa = QStringLiteral("Imprimindo de ") + ctx().g_titulo;
    QString nome = ImpressoraPrograma().printerName();
    if (nome.isEmpty()) nome = ImpressoraPadraoCups();
    nomeDevice_ = nome;
    AbreImpressora();
    SetMaxLinhas(66);
    largLinha_ = 80;
    LimpaBuffer();
}

// A destructor must not throw, so a GErro from ending the open job is dropped here and goes
// unreported.
ImprimeTexto::~ImprimeTexto() {
    try {
        if (trabalho_) EndDoc();
    } catch (const GErro&) {
    }
}

void ImprimeTexto::AbreImpressora() {
    if (!impressora_->AbreImpressora(nomeDevice_))
        throw GErro(kErroAbrirImpressora, QStringLiteral("ImprimeTexto"),
                    QStringLiteral("Erro ao abrir impressora: ") + nomeDevice_);
}

// Any open job ends first, and this may throw before the name changes. The next Imprime then
// starts a new job on the new device, led by the reset string.
void ImprimeTexto::SetNomeDevice(const QString& nome) {
    if (trabalho_) EndDoc();
    nomeDevice_ = nome;
    AbreImpressora();
}

// The count goes out as a single character after ESC C. Changing it also discards whatever Say
// placed, since the buffer is rebuilt with the new line count.
void ImprimeTexto::SetMaxLinhas(long linhas) {
    if (linhas < 1 || linhas > 127)
        throw GErro(5, QStringLiteral("ImprimeTexto"), QStringLiteral("Chamada de procedimento inválida"));
    maxLinhas_ = linhas;
    resetPadrao_ = CodigoInicial(linhas);
    LimpaBuffer();
}

// The count is put in as one raw character after ESC C: for example, 66 lines gives the character
// whose code is 66.
QString ImprimeTexto::CodigoInicial(long linhas) {
    QString r;
    r += ESC + QLatin1Char('@');
    r += ESC + QLatin1Char('2');
    r += ESC + QLatin1Char('C') + QChar(char16_t(linhas));
    r += QChar(18);
    r += ESC + QLatin1Char('k') + QChar(1);
    r += ESC + QLatin1Char('x') + QChar(0);
    r += ESC + QLatin1Char('P');
    return r;
}

// Each matched letter grows to three characters: for example, 'ã' becomes 'a', 8, '~'. The extra 8
// in the reserve is only a hint, and the string grows past it.
QString ImprimeTexto::ConverteAcentos(const QString& texto) {
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        const Acento* achado = nullptr;
        for (const Acento& a : kAcentos)
            if (a.letra == c.unicode()) achado = &a;
        if (achado) {
            r += QChar(achado->base);
            r += QChar(8);
            r += QChar(achado->sinal);
        } else if (c == u'ª') {
            r += QChar(166);
        } else if (c == u'º' || c == u'°') {
            r += QChar(167);
        } else {
            r += c;
        }
    }
    return r;
}

// On the first call the job opens, on the file sink when ParaArquivo is set, else on the printer.
// A printer that refuses to start leaves trabalho_ null, so the write below counts -1 and raises
// the generic error. A file that cannot start raises with the sink's reason.
void ImprimeTexto::Imprime(const QVariantList& itens) {
    QString texto;
    if (!trabalho_) {
        RawPrintSink* sink = impressora_.get();
        if (ParaArquivo) {
            // The job is appended to the regular file at the name, never through a link.
            if (const std::optional<QString> recusa = RecusaGravacao(ArquivoSaida))
                throw GErro(kErroImprimirDados, QStringLiteral("ImprimeTexto"), *recusa);
            // arquivo_ keeps the file sink alive for the whole job; trabalho_ only borrows it.
            arquivo_ = RawPrintSink::Arquivo(ArquivoSaida);
            sink = arquivo_.get();
        }
        if (sink->IniciaTrabalho(TituloTarefa) > 0)
            trabalho_ = sink;
        else if (ParaArquivo)
            throw GErro(kErroImprimirDados, QStringLiteral("ImprimeTexto"),
                        QStringLiteral("Não foi possível gravar o arquivo ") + ArquivoSaida + QStringLiteral(": ") +
                            sink->Erro());
    }
    // The reset string leads only the first write of a job. A non-empty ResetCode replaces the
    // default.
    if (enviaReset_ && trabalho_) {
        texto = ResetCode.isEmpty() ? resetPadrao_ : ResetCode;
        enviaReset_ = false;
    }
    for (const QVariant& item : itens) texto += CStr(item);
    const QByteArray bytes = ParaWin1252(ConverteAcentos(texto));
    const qint64 escritos = trabalho_ ? trabalho_->Escreve(bytes) : -1;
    if (escritos < bytes.size())
        throw GErro(kErroImprimirDados, QStringLiteral("ImprimeTexto"), QStringLiteral("Erro ao imprimir dados..."));
    // Every write also empties the Say page buffer, so a page composed by Say must be taken with
    // MontaInfo before the next Imprime.
    LimpaBuffer();
}

// Ending a page and ejecting both send just a form feed (12) through Imprime, so either one opens
// a job when none is open.
void ImprimeTexto::EndPage() { Imprime(QString(QChar(12))); }

void ImprimeTexto::Eject() { Imprime(QString(QChar(12))); }

// trabalho_ is cleared and the reset armed before the job is finished. Even when TerminaTrabalho
// fails and this throws, the next Imprime starts a fresh job.
void ImprimeTexto::EndDoc() {
    RawPrintSink* sink = trabalho_;
    trabalho_ = nullptr;
    enviaReset_ = true;
    if (sink && !sink->TerminaTrabalho())
        throw GErro(kErroImprimirDados, QStringLiteral("ImprimeTexto"),
                    QStringLiteral("Erro ao imprimir dados...") + QLatin1Char(' ') + sink->Erro());
}

// Cancelling never raises, and the next write starts a new job led by the reset string.
void ImprimeTexto::KillDoc() {
    if (trabalho_) trabalho_->CancelaTrabalho();
    trabalho_ = nullptr;
    enviaReset_ = true;
}

void ImprimeTexto::LimpaBuffer() {
    buffer_ = QStringList();
    for (long i = 0; i < maxLinhas_; ++i) buffer_.append(QString(int(largLinha_), QLatin1Char(' ')));
}

// Trailing blanks are cut from each line and trailing empty lines are dropped, so an all-blank
// buffer gives just the form feed.
QString ImprimeTexto::MontaInfo() const {
    QString r;
    for (const QString& linha : buffer_)
        r += ConverteAcentos(SemBrancosFinais(linha)) + QStringLiteral("\r\n");
    while (r.endsWith(QLatin1String("\r\n"))) r.chop(2);
    return r + QChar(12);
}

// Out-of-range positions are written back as 0 through the references. Each line is first padded
// or cut to the current width, because SetLargLinha does not rebuild the buffer. Text past the
// last column is cut off.
void ImprimeTexto::Say(long& linha, long& coluna, const QVariant& valor) {
    if (linha < 0 || linha > maxLinhas_ - 1) linha = 0;
    if (coluna < 0 || coluna > largLinha_ - 1) coluna = 0;
    QString& l = buffer_[int(linha)];
    l = l.leftJustified(int(largLinha_), QLatin1Char(' '), true);
    const QString v = CStr(valor);
    for (int i = 0; i < v.size() && coluna + i < largLinha_; ++i) l[int(coluna + i)] = v[i];
}

} // namespace zorv
