#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// The files through which the main program's backup dialog and the backup service meet, all in
// the service folder: the job files, the two markers, the log switch and the counter file.
QString NomeMarcadorRefresh();   // "VorqaRefresh.at": the job files changed
QString NomeMarcadorImediato();  // "VorqaRefresh.ati": run one job now
QString NomeArquivoLogServico(); // "Quorvel.Log": its presence turns the service's log on
QString NomeArquivoContadores(); // "Quorvel.ini": the rotation slots last used
// A job file's name: ends in ".cfg", letter case aside.
bool EhNomeArquivoTarefa(const QString& nome);

// Section and key of the immediate request, and of the job file's path in ZORV.INI.
QString SecaoPedidoImediato();
QString ChavePedidoImediato();

// The period words the service acts on, upper-cased: "DIÁRIO", then the weekdays from Sunday.
const QStringList& PalavrasPeriodo();

// One schedule item, "period|hh:mm", split at its first "|"; an item without "|" has an empty
// time.
struct ItemAgenda {
    QString periodo;
    QString hora;
    static ItemAgenda De(const QString& texto);
    QString Texto() const { return periodo + QLatin1Char('|') + hora; }
};

// One backup job file: every value as the text stored (counts as typed; InteiroPerfil reads
// them as the profile does). The writer puts the sections and keys in this order.
struct TarefaBackup {
    // "Configurações gerais"
    QString nomeSistema, nomeBanco, dirBanco, backupHabilitado, responsavel, senha, complemento;
    // A PostgreSQL database ("Tipo banco" = kTipoBancoPostgreSQL; empty: the SQLite file of
    // "Dir banco" and "Nome banco", which then names the database): server (a host or a socket
    // folder), port, login, and the login's password in the scrambled-text encoding. Written
    // only when set or already in the file, so an SQLite job keeps its bytes.
    QString tipoBanco, servidorBanco, portaBanco, usuarioBanco, senhaBanco;
    // "Armazenamento"
    QString dirBackup, nomeBackup, backupsDiarios, backupsSemanais, backupsMensais, backupsAnuais;
    QString fazerSemanal, fazerMensal, fazerAnual, acaoArquivosAntigos, dirHistorico;
    // "Configurações para e-mail"
    QString enviarEmail, servidorSmtp, enderecoTo, enderecoFrom, assuntoSucesso, assuntoErro;
    QString mensagemAdicional;
    // "Agendamento": "Número" and "Item 1" .. "Item n"
    QList<ItemAgenda> itens;
};

// The value of "Tipo banco" for a PostgreSQL database.
inline QString TipoBancoPostgreSQL() {
    return QStringLiteral("PostgreSQL");
}
inline bool EhTarefaPostgreSQL(const TarefaBackup& t) {
    return t.tipoBanco.compare(TipoBancoPostgreSQL(), Qt::CaseInsensitive) == 0;
}

// What a job file may hold: its size, its schedule items (every minute of the day for each
// period word) and each rotation count (the slot's three digits).
constexpr qsizetype kMaximoBytesTarefa = 1024 * 1024;
constexpr int kMaximoItensAgenda = 8 * 24 * 60;
constexpr int kMaximoArquivosRodizio = 999;

// An archive name is a plain file name: not empty, no leading ".", no "/" or "\", no control
// character (so no ".." component either).
bool NomeArquivoBackupValido(const QString& nome);
// Empty for a valid archive name, else the refusal naming the job file, the key and the value.
QString RecusaNomeBackup(const QString& arquivo, const QString& nome);

// Reads the whole job file (never through a link); a missing or unreadable file reads as empty texts and no
// items. Items stop at "Número", whatever item keys follow it. A file past kMaximoBytesTarefa, one that is
// not a regular file or a count past its bound is refused: the job reads as empty and *recusa (when given)
// names the file, the key and the value; otherwise *recusa is emptied.
TarefaBackup LeTarefaBackup(const QString& arquivo, QString* recusa = nullptr);
// Writes every key in its order, the whole file in one step through ArquivoAtomico (a reader
// sees the old job or the new one); a new file has mode 0600 from its first byte (it holds the
// scrambled password), an existing one keeps its mode and its own order. False when the file
// could not be read or written, or when a link or anything but a regular file stands at the
// name (nothing is then left behind and the link's target is untouched).
bool GravaTarefaBackup(const QString& arquivo, const TarefaBackup& tarefa);

// Reads one key of an INI file of the service folder (the rotation counters) as LeIni does, but
// as GravaIniServico reads the file: never through a link, nothing but a regular file, never
// waiting on a pipe; such a file reads as a missing one, empty.
QString LeIniServico(const QString& secao, const QString& chave, const QString& arquivo);

// Writes one key of an INI file of the service folder (the rotation counters) as GravaIni does,
// but never through a link: one standing at the name is refused, its target untouched.
bool GravaIniServico(const QString& secao, const QString& chave, const QString& valor,
                     const QString& arquivo);

// The job file the dialog proposes in a folder (ending with "/"): the database file's name
// without its last extension (the whole name when it has none), then ".Cfg".
QString ArquivoTarefaPadrao(const QString& pasta, const QString& nomeArquivoBanco);

// Appends one line to the service's log in the service folder, in Windows-1252 with CR LF,
// creating the file. False when it could not be written or is not a regular file (a link is
// never followed).
bool AnexaLinhaLogServico(const QString& dirServico, const QString& texto);

// The markers, each written whole through ArquivoAtomico; false when refused (a link at the
// name) or not written.
bool GravaMarcadorRefresh(const QString& dirServico);
bool GravaPedidoImediato(const QString& dirServico, const QString& nomeArquivoTarefa);
// The job file named by an immediate request ("" when the marker holds none).
QString LePedidoImediato(const QString& arquivoMarcador);

} // namespace zorv
