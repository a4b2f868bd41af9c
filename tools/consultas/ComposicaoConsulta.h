#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "EsquemaConsultas.h"
#include "TraducaoConsulta.h"

namespace zorv {

// The query builder's statement, rebuilt clause by clause at every click: the clause model
// (one clause a line, a row limit before the column list), the lists the builder shows with
// the SQL behind each entry, and the operations that change one clause: a column of a table,
// an ad-hoc column, a group, an order, a filter or join row. The window shows what this class
// holds; tests drive it without a window.
class ComposicaoConsulta {
public:
    struct Item {
        QString Texto;     // what the list shows
        QString Expressao; // the SQL behind it
        bool Selecionado = false;
        int TipoColuna = -1; // for a column of a table; -1 for a computed item
        int Posicao = -1;    // the column's position in its table
    };

    ComposicaoConsulta(const EsquemaConsultas& esquema, const TraducaoConsulta& traducao,
                       const std::array<QString, 14>& funcoes);

    // The statement, one clause a line, each line ending with CR LF.
    QString TextoSQL;
    QString UltimoFrom;
    bool EdicaoManual = false;
    // The row limit box and its percent option.
    QString Top;
    bool Percentual = false;
    // Join mode of the filter rows (values are columns of another table).
    bool Juncao = false;

    // The lists rebuilt from the statement: the filter's fields and values (cboCampos and
    // cboValor), the order candidates (lstCampoOrdem), the ad-hoc column's fields
    // (cboCampoFunc) and the group candidates (lstCampoGrupo).
    std::vector<Item> Campos, Ordem, CamposFuncao, Grupo;
    bool JuncaoPossivel = false; // the FROM list holds more than one table

    // Rebuilds the statement with clause `indice` replaced by `texto` (12: none replaced) and
    // the lists that depend on it.
    void MontaSQL(int indice, const QString& texto);
    // Removes every copy of the item (ascending or descending) from a comma list clause.
    void RetiraDaClausula(int indice, const QString& item);
    // A column of a table clicked in the column list: added with its table, or removed with
    // everything that names it.
    void AlternaColuna(const TabelaConsulta& tabela, int coluna);
    // Whether the column stands in the SELECT list.
    bool ColunaNaSelecao(const TabelaConsulta& tabela, int coluna) const;
    // The ad-hoc column: the field text (readable or SQL), the function entry (0 none, k for
    // entry k - 1 of the function table) and its title; added, or removed when already there.
    void ColunaAvulsa(const QString& campo, int funcao, const QString& titulo);
    void AlternaGrupo(const QString& expressao, bool selecionado);
    void AlternaOrdem(const QString& expressao, bool selecionado, bool decrescente);
    // A filter row (or a join row in join mode) joined to the WHERE clause with AND or OR.
    // `valorDaLista` is the expression of the value entry picked from the list, if any. A
    // value that is not of its column's type raises GErro 13 and adds nothing.
    void Concatena(const QString& campo, QString operador, const QString& valor,
                   const std::optional<QString>& valorDaLista, bool ou);

    // The text of a clause (with the option that leaves the row limit out).
    QString Clausula(int indice) const;
    // The statement box: SQL, or the readable text.
    QString TextoMostrado(bool emSQL) const;
    // The lists may be used: the SELECT list has content and the statement is not hand-edited.
    bool Ativo() const;

    // The texts of the empty value (145) and of today (146).
    QString TextoVazio, TextoHoje;

private:
    const TabelaConsulta* TabelaDaExpressao(const QString& expressao, int* coluna) const;
    // The SELECT list without the item found at `pos` (1-based in ", " + sel + " AS "/","),
    // the item running to the next comma where its brackets and parentheses balance.
    static QString TiraItem(const QString& sel, int pos);
    void RetiraDaSelecao(const QString& sel, int pos, const QString& tabela, const QString& expressao);
    int ProcuraNaSelecao(const QString& sel, const QString& expressao) const;
    void RefazListas();

    const EsquemaConsultas& esquema_;
    const TraducaoConsulta& traducao_;
    const std::array<QString, 14>& funcoes_;
};

} // namespace zorv
