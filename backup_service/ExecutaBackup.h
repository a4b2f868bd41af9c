#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// What one backup run did, for its notification mail and for the caller.
struct RelatorioBackup {
    bool sucesso = false;
    bool interrompido = false; // ended early by the service's stop; the log says so, and only that
    QString data, hora;        // the run's date and time arguments
    QString sistema, responsavel, complemento, mensagemAdicional;
    QString nomeBanco, dirBanco, dirBackup;
    QString arquivoBackup; // the daily archive's full path
    QString inicioData, inicioHora, fimData, fimHora;
    QString acoes;       // pieces each ended by "|"
    QString erro;        // the message of a failing early step
    QString errosPassos; // pieces each ended by "|"
};

// Runs the job of one job file: copies the live database consistently into a private work
// folder in the backup folder (an SQLite file through the online backup API, a PostgreSQL
// database as a pg_dump archive), zips it under a temporary name and renames the archive into
// place only when it is whole and read back (the slot's old archive untouched until then),
// keeps the daily, weekly, monthly and yearly rotation, writes the counters on success, logs
// every step and mails the outcome; a job that a stop of the service cut short is logged as
// interrupted, never as concluded. A job file that LeTarefaBackup refuses is logged and not
// run. Never throws.
RelatorioBackup ExecutaBackup(const QString& arquivoTarefa, const QString& hora, const QString& data);

// The work folders: a hidden folder in the backup folder whose name begins with the prefix,
// holding a lock file of that name taken by the run that owns it.
QString PrefixoTrabalho();
QString NomeTravaTrabalho();
// The folder displaced archives go to when "Ação para arquivos antigos" is 0: this account's
// own "quorvel-UID" in the system's temporary folder (TMPDIR, else /tmp), mode 0700. Empty,
// with the reason in *motivo, when it is not a folder of this account alone (a link, another
// account's) and cannot be made one.
QString PastaTemporariaServico(QString* motivo = nullptr);
// The archive's entry for a PostgreSQL dump: the database's name as a plain file name, ".dump".
QString NomeEntradaDespejo(const QString& nomeBanco);

// Removes the work folders of the backup folder that no live process owns (left by a run that
// was killed), with the copy of the database and the partial archive they hold.
void RemoveTrabalhosAbandonados(const QString& dirBackup);

// The mail body's lines, the job's texts escaped for HTML.
QStringList CorpoEmailBackup(const RelatorioBackup& r);

} // namespace zorv
