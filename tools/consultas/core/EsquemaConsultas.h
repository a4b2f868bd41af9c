#pragma once
#include <QString>
#include <vector>

namespace zorv {

// The schema as the query tools read it: tables in schema order with their columns. The
// windows fill it from the open database, the fuzz target from a fixed table, so the store
// and the rendering never reach the data layer.
struct ColunaConsulta {
    QString Name;
    QString Title;
    bool Hidden = false;
    int ColumnType = 0; // 0 texto, 1 numérico, 2 data, 3 memo, 4 lógico, 5 imagem
};

struct TabelaConsulta {
    QString Name;
    QString Title;
    bool Hidden = false;
    bool System = false;
    std::vector<ColunaConsulta> Columns;

    // The column of that name, ignoring case and brackets; null when absent.
    const ColunaConsulta* Coluna(const QString& nome) const;
    // Its position in Columns, -1 when absent.
    int IndiceColuna(const QString& nome) const;
};

struct EsquemaConsultas {
    std::vector<TabelaConsulta> Tabelas;

    // The table of that name, ignoring case and surrounding brackets; null when absent.
    const TabelaConsulta* Tabela(const QString& nome) const;
    int IndiceTabela(const QString& nome) const;
};

// The name without one pair of surrounding brackets and blanks.
QString SemColchetes(const QString& nome);

} // namespace zorv
