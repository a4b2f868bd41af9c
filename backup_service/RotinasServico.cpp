#include "RotinasServico.h"

#include <QFileInfo>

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

bool ExisteArquivo(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    const QFileInfo info(caminho);
    return info.exists() && !info.isDir();
}

} // namespace zorv
