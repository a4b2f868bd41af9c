#pragma once
#include "DialetoServidor.h"

namespace zorv {

// SQLite: dates are texts 'yyyy-mm-dd hh:mm:ss', read and written with datetime() and
// strftime(); statistics are computed from sums, with the engine's sqrt().
class DialetoSQLite : public DialetoServidor {
public:
    explicit DialetoSQLite(NomesDialeto nomes = {});
    qint32 Tipo() const override { return BANCO_SQLITE; }

protected:
    QString FormataData(const QString& expressao, const QList<ParteData>& partes) const override;
    QString CampoDaData(CampoData campo, const QString& expressao) const override;
    QString Direita(const QString& texto, const QString& n) const override;
    QString Agregado(const QString& nome, const QString& expressao) const override;
    QString ComoTexto(const QString& expressao, qint32 tipoColuna) const override;
};

} // namespace zorv
