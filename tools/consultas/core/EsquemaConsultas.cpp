/*
 * Finds tables and columns of the query schema by name, comparing upper-cased names after trimming
 * and removing one pair of surrounding brackets. Each lookup is a linear scan that returns the
 * first match, and the pointer lookups are built on the index ones, so both pick the same entry
 * when two names differ only in case.
 */
#include "EsquemaConsultas.h"

#include "Textos.h"

namespace zorv {

QString SemColchetes(const QString& nome) {
    QString n = nome.trimmed();
    // A lone "[" both starts and ends with a bracket; the size test keeps it as it is.
    if (n.startsWith(u'[') && n.endsWith(u']') && n.size() >= 2) n = n.mid(1, n.size() - 2);
    return n.trimmed();
}

int TabelaConsulta::IndiceColuna(const QString& nome) const {
    const QString procurado = Maiusculas(SemColchetes(nome));
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Maiusculas(Columns[i].Name) == procurado) return int(i);
    return -1;
}

const ColunaConsulta* TabelaConsulta::Coluna(const QString& nome) const {
    const int i = IndiceColuna(nome);
    return i < 0 ? nullptr : &Columns[size_t(i)];
}

int EsquemaConsultas::IndiceTabela(const QString& nome) const {
    const QString procurado = Maiusculas(SemColchetes(nome));
    for (size_t i = 0; i < Tabelas.size(); ++i)
        if (Maiusculas(Tabelas[i].Name) == procurado) return int(i);
    return -1;
}

const TabelaConsulta* EsquemaConsultas::Tabela(const QString& nome) const {
    const int i = IndiceTabela(nome);
    return i < 0 ? nullptr : &Tabelas[size_t(i)];
}

} // namespace zorv
