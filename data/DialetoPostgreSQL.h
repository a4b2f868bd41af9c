#pragma once
#include "DialetoServidor.h"

namespace zorv {

// PostgreSQL: dates are timestamp(0) columns, read and written with CAST and to_char();
// unquoted names would be folded, so every name is quoted; Nulls sort first in ascending
// order as they do on Jet and SQLite.
class DialetoPostgreSQL : public DialetoServidor {
public:
    explicit DialetoPostgreSQL(NomesDialeto nomes = {});
    qint32 Tipo() const override { return BANCO_POSTGRESQL; }

protected:
    QString FormataData(const QString& expressao, const QList<ParteData>& partes) const override;
    QString CampoDaData(CampoData campo, const QString& expressao) const override;
    QString Direita(const QString& texto, const QString& n) const override;
    QString Agregado(const QString& nome, const QString& expressao) const override;
    QString ComoTexto(const QString& expressao, qint32 tipoColuna) const override;
};

} // namespace zorv
