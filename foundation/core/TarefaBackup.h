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
// A marker is written under this name and renamed into place, so the service never reads half
// of one; the name matches neither a marker nor a job file.
QString NomeTemporarioMarcador(const QString& marcador);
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
    // "Armazenamento"
    QString dirBackup, nomeBackup, backupsDiarios, backupsSemanais, backupsMensais, backupsAnuais;
    QString fazerSemanal, fazerMensal, fazerAnual, acaoArquivosAntigos, dirHistorico;
    // "Configurações para e-mail"
    QString enviarEmail, servidorSmtp, enderecoTo, enderecoFrom, assuntoSucesso, assuntoErro;
    QString mensagemAdicional;
    // "Agendamento": "Número" and "Item 1" .. "Item n"
    QList<ItemAgenda> itens;
};

// Reads the whole job file; a missing or unreadable file reads as empty texts and no items.
// Items stop at "Número", whatever item keys follow it.
TarefaBackup LeTarefaBackup(const QString& arquivo);
// Writes every key in its order, the whole file in one step (a reader sees the old job or the
// new one); a new file is created with mode 0600 first (it holds the scrambled password), an
// existing one keeps its mode and its own order. False when the file could not be read or
// written (a new file is then not left behind).
bool GravaTarefaBackup(const QString& arquivo, const TarefaBackup& tarefa);

// The job file the dialog proposes in a folder (ending with "/"): the database file's name
// without its last extension (the whole name when it has none), then ".Cfg".
QString ArquivoTarefaPadrao(const QString& pasta, const QString& nomeArquivoBanco);

// Appends one line to the service's log in the service folder, in Windows-1252 with CR LF,
// creating the file. False when it could not be written.
bool AnexaLinhaLogServico(const QString& dirServico, const QString& texto);

// The markers. Each is written under its temporary name and renamed into place.
bool GravaMarcadorRefresh(const QString& dirServico);
bool GravaPedidoImediato(const QString& dirServico, const QString& nomeArquivoTarefa);
// The job file named by an immediate request ("" when the marker holds none).
QString LePedidoImediato(const QString& arquivoMarcador);

} // namespace zorv
