/*
 * Helpers for the service: time and calendar text, a file-presence test, and the reading of a job
 * file. A job file passes through LeTarefaBackup, the archive-name check and the database check in
 * that order, and the first refusal wins.
 */
#include "RotinasServico.h"

#include <QFileInfo>

#include "Ambiente.h"
#include "Contexto.h"
#include "ExisteArquivo.h"
#include "Numeros.h"
#include "Recursos.h"
#include "VbDate.h"

namespace zorv {

int MinutosDoDia(const QString& hora) {
    return int(Val(hora.left(2))) * 60 + int(Val(hora.right(2)));
}

QString SemanaDoMes(const QDate& data) {
    int semana = 1;
    // Day 1 is always week 1, and each later Sunday up to the date opens a new week. Example: in a
    // month starting on a Saturday, the 8th counts the Sunday on the 2nd and gives "02".
    for (int dia = 2; dia <= data.day(); ++dia)
        if (QDate(data.year(), data.month(), dia).dayOfWeek() == Qt::Sunday) ++semana;
    return QStringLiteral("%1").arg(semana, 2, 10, QLatin1Char('0'));
}

QString NomeDiaSemana(const QVariant& data) {
    static const QString dias = QString::fromUtf8("DomingoSegundaTerça  Quarta Quinta Sexta  Sábado ");
    std::optional<VbDate> d = DataDoVariant(data);
    if (!d && data.typeId() == QMetaType::QString) d = CDate(data.toString());
    if (!d || !d->Data().isValid()) return QStringLiteral("***");
    // dayOfWeek gives 1 for Monday up to 7 for Sunday. Modulo 7 puts Sunday at slot 0, so Tuesday
    // (2) starts at character 14, "Terça  ".
    return dias.mid((d->Data().dayOfWeek() % 7) * 7, 7);
}

bool ArquivoPresente(const QString& caminho) {
    return ExisteArquivo(caminho) == -1 && QFileInfo(caminho).isFile();
}

namespace {

// Empty when the job names a database the service can copy, else why not (file, key, value).
QString RecusaBanco(const QString& arquivo, const TarefaBackup& t) {
    const auto recusa = [&](const char* chave, const QString& valor, const char* motivo) {
        return arquivo + QString::fromUtf8(", [Configurações gerais] \"") + QString::fromUtf8(chave) +
               QStringLiteral("\" = ") + valor.left(40) + QStringLiteral(": ") + QString::fromUtf8(motivo);
    };
    // No database kind, or SQLite in any letter case, needs no further check.
    if (t.tipoBanco.isEmpty() || t.tipoBanco.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return {};
    if (!EhTarefaPostgreSQL(t)) return recusa("Tipo banco", t.tipoBanco, "use SQLite ou PostgreSQL");
    if (t.nomeBanco.isEmpty()) return recusa("Nome banco", t.nomeBanco, "falta o nome do banco PostgreSQL");
    bool ok = false;
    const int porta = t.portaBanco.toInt(&ok);
    // An empty port is accepted. Example: "70000" parses as a number but is refused as out of
    // range.
    if (!t.portaBanco.isEmpty() && (!ok || porta < 1 || porta > 65535))
        return recusa("Porta banco", t.portaBanco, "não é uma porta (1 a 65535)");
    return {};
}

} // namespace

TarefaBackup LeTarefaServico(const QString& arquivo, QString& recusa) {
    TarefaBackup t = LeTarefaBackup(arquivo, &recusa);
    if (recusa.isEmpty()) recusa = RecusaNomeBackup(arquivo, t.nomeBackup);
    if (recusa.isEmpty()) recusa = RecusaBanco(arquivo, t);
    // A refused job comes back default-constructed, so callers must test recusa rather than the
    // fields.
    return recusa.isEmpty() ? t : TarefaBackup();
}

bool CarregaChaveSenhaServico() {
    // Only the installed file: one in the service folder could be anybody's.
    const QString arquivo = LocalizaArquivoInstalado(QString(), QStringLiteral("ZORV.RES"));
    if (arquivo.isEmpty()) return false;
    ctx().ArquivoRecursos = arquivo;
    if (!AbreArquivoRecursos()) return false;
    ctx().g_chave_senha = CarregaResString(1026);
    FechaArquivoRecursos();
    // An empty string read back counts as failure even though the file opened.
    return !ctx().g_chave_senha.isEmpty();
}

} // namespace zorv
