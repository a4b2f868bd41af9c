#include "TarefaBackup.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArquivoAtomico.h"
#include "ArquivoComum.h"
#include "Ini.h"
#include "Win1252.h"

namespace zorv {

namespace {

const char* const kGeral = "Configurações gerais";
const char* const kArmazenamento = "Armazenamento";
const char* const kEmail = "Configurações para e-mail";
const char* const kAgendamento = "Agendamento";

struct Chave {
    const char* secao;
    const char* chave;
    QString TarefaBackup::*campo;
    bool opcional = false; // written only when set or already in the file
};

// Keys 1 to 25 in the order the dialog writes them, the database server's after the general
// ones; the schedule follows.
const Chave kChaves[] = {
    {kGeral, "Nome sistema", &TarefaBackup::nomeSistema},
    {kGeral, "Nome banco", &TarefaBackup::nomeBanco},
    {kGeral, "Dir banco", &TarefaBackup::dirBanco},
    {kGeral, "Backup habilitado", &TarefaBackup::backupHabilitado},
    {kGeral, "Responsável", &TarefaBackup::responsavel},
    {kGeral, "Senha", &TarefaBackup::senha},
    {kGeral, "Complemento", &TarefaBackup::complemento},
    {kGeral, "Tipo banco", &TarefaBackup::tipoBanco, true},
    {kGeral, "Servidor banco", &TarefaBackup::servidorBanco, true},
    {kGeral, "Porta banco", &TarefaBackup::portaBanco, true},
    {kGeral, "Usuário banco", &TarefaBackup::usuarioBanco, true},
    {kGeral, "Senha banco", &TarefaBackup::senhaBanco, true},
    {kArmazenamento, "Diretório para backup", &TarefaBackup::dirBackup},
    {kArmazenamento, "Nome para o backup", &TarefaBackup::nomeBackup},
    {kArmazenamento, "Número de backups diários", &TarefaBackup::backupsDiarios},
    {kArmazenamento, "Número de backups semanais", &TarefaBackup::backupsSemanais},
    {kArmazenamento, "Número de backups mensais", &TarefaBackup::backupsMensais},
    {kArmazenamento, "Número de backups anuais", &TarefaBackup::backupsAnuais},
    {kArmazenamento, "Fazer backup semanal", &TarefaBackup::fazerSemanal},
    {kArmazenamento, "Fazer backup mensal", &TarefaBackup::fazerMensal},
    {kArmazenamento, "Fazer backup anual", &TarefaBackup::fazerAnual},
    {kArmazenamento, "Ação para arquivos antigos", &TarefaBackup::acaoArquivosAntigos},
    {kArmazenamento, "Diretório de histórico", &TarefaBackup::dirHistorico},
    {kEmail, "Enviar e-mail de notificação", &TarefaBackup::enviarEmail},
    {kEmail, "Servidor SMTP", &TarefaBackup::servidorSmtp},
    {kEmail, "Endereço TO", &TarefaBackup::enderecoTo},
    {kEmail, "Endereço FROM", &TarefaBackup::enderecoFrom},
    {kEmail, "Assunto sucesso", &TarefaBackup::assuntoSucesso},
    {kEmail, "Assunto erro", &TarefaBackup::assuntoErro},
    {kEmail, "Mensagem adicional", &TarefaBackup::mensagemAdicional},
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}
QString ChaveItem(int k) {
    return QStringLiteral("Item ") + QString::number(k);
}

// A marker goes in whole through a new file renamed into place: the service never reads half
// of one, and a link planted at its name is refused rather than written through.
bool GravaMarcador(const QString& dirServico, const QString& nome, const QByteArray& bytes) {
    return GravaArquivoAtomico(QDir(dirServico).filePath(nome), bytes, ArquivoAtomico::kModoDaMascara);
}

// At most the whole file's bytes up to the limit; a folder, a device or a pipe under the
// job's name is refused rather than read (a pipe would never end, a device never stop).
bool LeBytesLimitados(const QString& arquivo, QByteArray& bytes, QString& motivo) {
    const int fd =
        ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        motivo = arquivo + U(": ") + ArquivoComum::MotivoNaoComum();
        return false;
    }
    if (fd < 0) return true; // a missing or unreadable file reads as empty
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        motivo = arquivo + U(": ") + ArquivoComum::MotivoNaoComum();
        return false;
    }
    bytes.resize(kMaximoBytesTarefa + 1);
    qsizetype lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, size_t(bytes.size() - lidos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lidos += n;
    }
    ::close(fd);
    if (lidos > kMaximoBytesTarefa) {
        motivo = arquivo + U(": maior que ") + QString::number(kMaximoBytesTarefa) + U(" bytes");
        return false;
    }
    bytes.truncate(lidos);
    return true;
}

// A count of the file within 0..maximo, or the reason naming the file and the key.
int ContagemLimitada(const ConteudoIni& ini, const QString& arquivo, const char* secao, const char* chave,
                     int maximo, QString& motivo) {
    const QString texto = ini.Valor(U(secao), U(chave)).value_or(QString());
    const int n = InteiroPerfil(texto, 0);
    if (n > maximo && motivo.isEmpty())
        motivo = arquivo + U(", [") + U(secao) + U("] \"") + U(chave) + U("\" = ") + texto.left(40) +
                 U(": o máximo é ") + QString::number(maximo);
    return n;
}

// Each count bounded by what a day, a week or the slot's three digits can hold; the first
// breach is the reason of the refusal.
TarefaBackup LeTarefaLimitada(const QString& arquivo, QString& motivo) {
    TarefaBackup t;
    QByteArray bytes;
    if (!LeBytesLimitados(arquivo, bytes, motivo)) return t;
    const ConteudoIni ini(bytes);
    for (const Chave& c : kChaves)
        t.*c.campo = ini.Valor(U(c.secao), U(c.chave)).value_or(QString());
    for (const Chave& c : kChaves)
        if (c.campo == &TarefaBackup::backupsDiarios || c.campo == &TarefaBackup::backupsSemanais ||
            c.campo == &TarefaBackup::backupsMensais || c.campo == &TarefaBackup::backupsAnuais)
            ContagemLimitada(ini, arquivo, c.secao, c.chave, kMaximoArquivosRodizio, motivo);
    const int n = ContagemLimitada(ini, arquivo, kAgendamento, "Número", kMaximoItensAgenda, motivo);
    if (!motivo.isEmpty()) return t;
    for (int k = 1; k <= n; ++k)
        t.itens.push_back(ItemAgenda::De(ini.Valor(U(kAgendamento), ChaveItem(k)).value_or(QString())));
    return t;
}

} // namespace

QString RecusaNomeBackup(const QString& arquivo, const QString& nome) {
    if (NomeArquivoBackupValido(nome)) return {};
    return arquivo + U(", [") + U(kArmazenamento) + U("] \"Nome para o backup\" = ") + nome.left(40) +
           U(": não é um nome de arquivo simples");
}

bool NomeArquivoBackupValido(const QString& nome) {
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.'))) return false;
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))) return false;
    for (const QChar c : nome)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

QString NomeMarcadorRefresh() {
    return QStringLiteral("VorqaRefresh.at");
}
QString NomeMarcadorImediato() {
    return QStringLiteral("VorqaRefresh.ati");
}
QString NomeArquivoLogServico() {
    return QStringLiteral("Quorvel.Log");
}
QString NomeArquivoContadores() {
    return QStringLiteral("Quorvel.ini");
}
bool EhNomeArquivoTarefa(const QString& nome) {
    return nome.endsWith(QStringLiteral(".cfg"), Qt::CaseInsensitive);
}

QString SecaoPedidoImediato() {
    return QStringLiteral("Backup Imediato");
}
QString ChavePedidoImediato() {
    return U("Arquivo de Configuração");
}

const QStringList& PalavrasPeriodo() {
    static const QStringList palavras{U("DIÁRIO"), U("DOMINGO"), U("SEGUNDA"), U("TERÇA"),
                                      U("QUARTA"), U("QUINTA"),  U("SEXTA"),   U("SÁBADO")};
    return palavras;
}

ItemAgenda ItemAgenda::De(const QString& texto) {
    const qsizetype barra = texto.indexOf(QLatin1Char('|'));
    if (barra < 0) return {texto, QString()};
    return {texto.left(barra), texto.mid(barra + 1)};
}

TarefaBackup LeTarefaBackup(const QString& arquivo, QString* recusa) {
    QString motivo;
    TarefaBackup t = LeTarefaLimitada(arquivo, motivo);
    if (recusa) *recusa = motivo;
    return motivo.isEmpty() ? t : TarefaBackup();
}

bool GravaTarefaBackup(const QString& arquivo, const TarefaBackup& t) {
    // The job file's old text is read without following a link and the new one put in place by
    // rename: a link planted at its name is refused, its target never read nor written.
    QByteArray bytes;
    QString motivo;
    if (!LeBytesLimitados(arquivo, bytes, motivo)) return false;
    // Every key is set in memory and the file written once: the service reads the old job or
    // the new one, never a mixture. An optional key left empty is not added to a file that
    // lacks it, so an SQLite job reads exactly as before.
    ConteudoIni ini(bytes);
    for (const Chave& c : kChaves)
        if (!c.opcional || !(t.*c.campo).isEmpty() || ini.Valor(U(c.secao), U(c.chave)))
            ini.Grava(U(c.secao), U(c.chave), LinhaIni(t.*c.campo));
    ini.Grava(U(kAgendamento), U("Número"), QString::number(t.itens.size()));
    for (int k = 1; k <= t.itens.size(); ++k)
        ini.Grava(U(kAgendamento), ChaveItem(k), LinhaIni(t.itens[k - 1].Texto()));
    // A new file is 0600 from its first byte (it holds the scrambled password); an existing one
    // keeps its mode.
    return GravaArquivoAtomico(arquivo, ini.Bytes(), ModoExistente(arquivo, 0600));
}

QString LeIniServico(const QString& secao, const QString& chave, const QString& arquivo) {
    QByteArray bytes;
    QString motivo;
    if (!LeBytesLimitados(arquivo, bytes, motivo)) return {};
    return ConteudoIni(bytes).Valor(secao, chave).value_or(QString());
}

bool GravaIniServico(const QString& secao, const QString& chave, const QString& valor,
                     const QString& arquivo) {
    QByteArray bytes;
    QString motivo;
    if (!LeBytesLimitados(arquivo, bytes, motivo)) return false;
    ConteudoIni ini(bytes);
    if (!ini.Grava(LinhaIni(secao), LinhaIni(chave), LinhaIni(valor))) return true;
    return GravaArquivoAtomico(arquivo, ini.Bytes(), ModoExistente(arquivo, ArquivoAtomico::kModoDaMascara));
}

QString ArquivoTarefaPadrao(const QString& pasta, const QString& nomeArquivoBanco) {
    const qsizetype ponto = nomeArquivoBanco.lastIndexOf(QLatin1Char('.'));
    const QString base = ponto < 0 ? nomeArquivoBanco : nomeArquivoBanco.left(ponto);
    return pasta + base + QStringLiteral(".Cfg");
}

bool AnexaLinhaLogServico(const QString& dirServico, const QString& texto) {
    const QByteArray linha = ParaWin1252(LinhaIni(texto)) + "\r\n";
    return AnexaArquivo(QDir(dirServico).filePath(NomeArquivoLogServico()), linha, 0666);
}

bool GravaMarcadorRefresh(const QString& dirServico) {
    return GravaMarcador(dirServico, NomeMarcadorRefresh(), QByteArray());
}

bool GravaPedidoImediato(const QString& dirServico, const QString& nomeArquivoTarefa) {
    ConteudoIni ini;
    ini.Grava(SecaoPedidoImediato(), ChavePedidoImediato(), nomeArquivoTarefa);
    return GravaMarcador(dirServico, NomeMarcadorImediato(), ini.Bytes());
}

QString LePedidoImediato(const QString& arquivoMarcador) {
    return LeIni(SecaoPedidoImediato(), ChavePedidoImediato(), arquivoMarcador);
}

} // namespace zorv
