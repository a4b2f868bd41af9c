#pragma once
#include <QString>
#include <array>

#include "EsquemaConsultas.h"

namespace zorv {

// The words of the readable rendering: clause headings, the functions' display names and the
// few words of the language it uses.
struct TextosTraducao {
    std::array<QString, 12> Clausulas; // resource texts 4500 to 4511
    std::array<QString, 14> Funcoes;   // 4540 to 4553, in the order of the function table
    QString Primeiros;                 // 4070, for TOP
    QString E, Ou;                     // 4130, 4140
    // The texts from the resource file.
    static TextosTraducao DosRecursos();
};

// The statement's readable form and back: table names become titles, "table.column" becomes
// the table's title, "->" and the column's caption, the SQL functions their display names.
// Pure functions of the schema view, the function table (g_funcoes_sql) and the texts.
class TraducaoConsulta {
public:
    TraducaoConsulta(const EsquemaConsultas& esquema, const std::array<QString, 14>& funcoes,
                     TextosTraducao textos)
        : esquema_(esquema), funcoes_(funcoes), textos_(std::move(textos)) {}

    // One line per clause, each starting with its heading.
    QString TraduzCriterio(const QString& sql) const;
    // The readable text of one clause (by its index in the clause table).
    QString TraduzSQLParaTexto(const QString& texto, int indice) const;
    // "title->column title" (or the table as the FROM list writes it, "->" and the column
    // title) becomes "[table].[column]".
    QString TraduzTextoParaSQL(const QString& texto) const;

    // The title a table shows: its schema title, or the name as written when unknown.
    QString TituloTabela(const QString& nome) const;

private:
    const EsquemaConsultas& esquema_;
    const std::array<QString, 14>& funcoes_;
    TextosTraducao textos_;
};

} // namespace zorv
