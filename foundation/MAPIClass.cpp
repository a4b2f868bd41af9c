/*
 * Collects recipients, attachments, subject and body, then hands them to xdg-email as one command
 * line. EnviaEMail checks every address against a pattern and every attachment for an existing
 * file, finds xdg-email on PATH, runs it with the list Argumentos builds, and turns its exit into
 * a failure number. Each failure fills erro_ through Falha, and the lists stay filled between
 * sends until cleared.
 */
#include "MAPIClass.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kTextoErroNumero = 9200;
constexpr int kTextoErroDescricao = 9202;
constexpr int kTextoEnderecoInvalido = 9203;
constexpr int kTextoAnexoAusente = 9204;
constexpr int kTextoSemPrograma = 9205;
constexpr int kTextoProgramaFalhou = 9206;

// Failure numbers equal xdg-email's own exit codes, so a code from 1 to 4 passes through
// unchanged.
constexpr int kErroArgumento = 1;
constexpr int kErroAnexo = 2;
constexpr int kErroSemPrograma = 3;
constexpr int kErroPrograma = 4;

// A program not started within ten seconds counts as no xdg-email.
constexpr int kEsperaInicio = 10000;
// A mail program may keep xdg-email waiting until its window closes; after this the program
// is left running with the message and the hand-over counts as done.
constexpr int kEsperaFim = 30000;

// A plain address: xdg-email would take an argument beginning with "-" as an option and one
// beginning with "mailto:" as a whole link with fields of its own (attachments included).
bool EnderecoValido(const QString& endereco) {
    static const QRegularExpression forma(
        QStringLiteral("^[^\\s@<>()\\[\\],;:\"'\\\\/?&=#%`-][^\\s@<>()\\[\\],;:\"'\\\\/?&=#%`]*"
                       "@[^\\s@<>()\\[\\],;:\"'\\\\/?&=#%`]+$"));
    return forma.match(endereco).hasMatch();
}

// Only CR LF pairs become LF; a lone CR stays.
QString SemCR(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

void MAPIClass::IncluiAttach(const QString& caminho) {
    // The name is what follows the last backslash or slash: "C:\dados\a.pdf" gives "a.pdf", and
    // with no separator both searches give -1, so the whole path is kept.
    const int barra = qMax(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')));
    anexos_.push_back({caminho, caminho.mid(barra + 1)});
}

void MAPIClass::IncluiDestinatario(const QString& endereco, const QString& nome, int tipo) {
    // Only the trimmed address reaches xdg-email; the name is stored but never passed.
    destinatarios_.push_back({endereco.trimmed(), nome, tipo});
}

void MAPIClass::Falha(int numero, const QString& descricao) {
    erro_ = CarregaResString(kTextoErroNumero) + QString::number(numero) + QStringLiteral("\r\n") +
            CarregaResString(kTextoErroDescricao) + descricao;
}

QStringList MAPIClass::Argumentos() const {
    // Type 2 goes as --cc and 3 as --bcc; any other type is a main recipient, added last as a
    // plain argument after every option.
    QStringList args{QStringLiteral("--utf8")};
    QStringList principais;
    for (const Destinatario& d : destinatarios_) {
        if (d.tipo == 2)
            args << QStringLiteral("--cc") << d.endereco;
        else if (d.tipo == 3)
            args << QStringLiteral("--bcc") << d.endereco;
        else
            principais << d.endereco;
    }
    // xdg-email refuses an option without its value, so empty texts are left out.
    if (!assunto_.isEmpty()) args << QStringLiteral("--subject") << SemCR(assunto_);
    if (!mensagem_.isEmpty()) args << QStringLiteral("--body") << SemCR(mensagem_);
    for (const Anexo& a : anexos_)
        args << QStringLiteral("--attach") << QFileInfo(a.caminho).absoluteFilePath();
    return args + principais;
}

EnvioEmail::Resultado MAPIClass::EnviaEMail() {
    erro_.clear();
    for (const Destinatario& d : destinatarios_) {
        if (!EnderecoValido(d.endereco)) {
            Falha(kErroArgumento, CarregaResStringParam(kTextoEnderecoInvalido, QStringList{d.endereco}));
            return Resultado::Falhou;
        }
    }
    for (const Anexo& a : anexos_) {
        if (!QFileInfo(a.caminho).isFile()) {
            Falha(kErroAnexo, CarregaResStringParam(kTextoAnexoAusente, QStringList{a.caminho}));
            return Resultado::Falhou;
        }
    }
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programa.isEmpty()) {
        Falha(kErroSemPrograma, CarregaResString(kTextoSemPrograma));
        return Resultado::Falhou;
    }

    // Parented to the application, so a process still running after this call is freed with it at
    // the latest.
    auto* processo = new QProcess(QCoreApplication::instance());
    processo->setProgram(programa);
    processo->setArguments(Argumentos());
    // xdg-email gets an empty input instead of this program's own.
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->start();
    if (!processo->waitForStarted(kEsperaInicio)) {
        Falha(kErroSemPrograma, CarregaResString(kTextoSemPrograma) + QStringLiteral(" (") +
                                    processo->errorString() + QLatin1Char(')'));
        delete processo;
        return Resultado::Falhou;
    }
    if (!processo->waitForFinished(kEsperaFim)) {
        // Still running after thirty seconds: the process frees itself when it ends, and the
        // message counts as handed over.
        QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
        return Resultado::EntregueAoPrograma;
    }
    // Read before the process is deleted; appended in parentheses to the failure text.
    const QString saida = QString::fromLocal8Bit(processo->readAllStandardError()).trimmed();
    const bool caiu = processo->exitStatus() != QProcess::NormalExit;
    const int codigo = processo->exitCode();
    delete processo;
    if (caiu || codigo != 0) {
        // A crash or a code outside 1 to 4 becomes 4: exit code 5 gives 4, and code 3 picks the
        // text for no program.
        const int numero =
            (!caiu && codigo >= kErroArgumento && codigo <= kErroPrograma) ? codigo : kErroPrograma;
        QString descricao =
            CarregaResString(numero == kErroSemPrograma ? kTextoSemPrograma : kTextoProgramaFalhou);
        if (!saida.isEmpty()) descricao += QStringLiteral(" (") + saida + QLatin1Char(')');
        Falha(numero, descricao);
        return Resultado::Falhou;
    }
    return Resultado::EntregueAoPrograma;
}

} // namespace zorv
