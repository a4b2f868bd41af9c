#pragma once
#include <QString>

namespace zorv {

class GListV;

// The totals of the aggregate bars (sum, maximum, minimum, average) and the grid's
// incremental search. Bound number columns are totalled by one aggregate query over the
// grid's own query; unbound columns and the picked rows are read cell by cell.
class GListVAgregados {
public:
    explicit GListVAgregados(GListV& grade);

    // Flags: 1 sum, 2 max, 4 min, 8 avg, wanted in addition to the bars that show.
    void ComputeColumnTotals(int flags);
    void ComputeLocalTotals(bool selecionadas);
    // One function (0 sum, 1 max, 2 min, 3 avg) over every column that takes part.
    QString AddAggregateSelect(int tipo) const;
    // The aggregate statement over the grid's query (empty when nothing is to be totalled).
    QString SqlAgregado(int flags);
    QString AggregateSql;
    bool ParticipaDaConsulta(int coluna) const;
    void SetAllColumnsScalar(int tipo);
    // The text of a column in a bar (0 sum, 1 max, 2 min, 3 avg), the picked rows' value in
    // parentheses; empty when the column shows nothing there.
    QString TextoAgregado(int coluna, int barra);
    double Total(int coluna, int funcao); // runs the query for that one function

    bool SearchItem(const QString& vgColumn, QString& vgSearch);
    void ClearSearch();

private:
    bool ProcuraNumero(const QString& coluna, const QString& busca, int& linha);
    bool ProcuraTexto(const QString& coluna, QString& busca, int& linha);

    GListV& g_;
};

} // namespace zorv
