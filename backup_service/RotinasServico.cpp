#include "RotinasServico.h"

#include <QFileInfo>

#include "ExisteArquivo.h"
#include "Numeros.h"
#include "VbDate.h"

namespace zorv {

int MinutosDoDia(const QString& hora) {
    return int(Val(hora.left(2))) * 60 + int(Val(hora.right(2)));
}

QString SemanaDoMes(const QDate& data) {
    int semana = 1;
    for (int dia = 2; dia <= data.day(); ++dia)
        if (QDate(data.year(), data.month(), dia).dayOfWeek() == Qt::Sunday) ++semana;
    return QStringLiteral("%1").arg(semana, 2, 10, QLatin1Char('0'));
}

QString NomeDiaSemana(const QVariant& data) {
    static const QString dias = QString::fromUtf8("DomingoSegundaTerça  Quarta Quinta Sexta  Sábado ");
    std::optional<VbDate> d = DataDoVariant(data);
    if (!d && data.typeId() == QMetaType::QString) d = CDate(data.toString());
    if (!d || !d->Data().isValid()) return QStringLiteral("***");
    return dias.mid((d->Data().dayOfWeek() % 7) * 7, 7);
}

bool ArquivoPresente(const QString& caminho) {
    return ExisteArquivo(caminho) == -1 && QFileInfo(caminho).isFile();
}

TarefaBackup LeTarefaServico(const QString& arquivo, QString& recusa) {
    TarefaBackup t = LeTarefaBackup(arquivo, &recusa);
    if (recusa.isEmpty()) recusa = RecusaNomeBackup(arquivo, t.nomeBackup);
    return recusa.isEmpty() ? t : TarefaBackup();
}

} // namespace zorv
