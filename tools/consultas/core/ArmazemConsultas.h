#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "Ini.h"

namespace zorv {

// One stored query as "ZORV VIEW.INI" holds it (section "CONSULTAS", entry number i).
struct EntradaConsulta {
    int Numero = 0;
    QString Nome;
    bool EdicaoManual = false; // "Edicao" -1: typed by hand
    QString Usuario;           // "*TODOS*" or the owner's user name
    QString Sql;               // the statement without WHERE and ORDER BY
    QString Filtro;            // WHERE text, without the keyword
    QString Ordem;             // ORDER BY text, without the keyword

    // The whole statement: SQL, " WHERE " filter, " ORDER BY " order.
    QString Completa() const;
    // The same statement with each clause in its place, as the engines take it (as the browse
    // window runs it): a compound query's WHERE is its members' and stays in the SQL text; one
    // that an older save took out of a member goes back where it stood.
    QString Comando() const;
    // Name, statement and owner allow the user to see it (the rights on its tables are the
    // statement check's).
    bool VisivelPara(const QString& usuario) const;
};

// What keeps a query out of the file, which holds each value on one line of Windows-1252
// text: a line break inside a text, a quoted or bracketed name or a comment of the statement
// (anywhere in the name), where a blank would change it, or a character with no code there;
// and a name in double quotes that holds "]": the stored query writes names between brackets
// (its WHERE text, the columns a recordset reads), where nothing reads a "]" as part of one.
struct ImpedimentoConsulta {
    enum class Tipo { Nenhum, QuebraDeLinha, Caractere, ColcheteNoNome };
    Tipo Motivo = Tipo::Nenhum;
    QString Trecho; // the stretch that holds the line break, the character, or the name
    explicit operator bool() const { return Motivo != Tipo::Nenhum; }
    // The number of the text that tells the user, with Trecho as its argument.
    int Mensagem() const;
};

// The store of saved queries. Every operation reads the whole file once, changes it in memory
// and writes it once through the atomic whole-file write, holding a lock file beside it
// ("ZORV VIEW.INI.lock") for the whole of a change, so that stations sharing the folder never
// interleave their renumbering and their writes.
class ArmazemConsultas {
public:
    static constexpr const char* kSecao = "CONSULTAS";
    static constexpr const char* kTodos = "*TODOS*";
    // Texts are cut into pieces of at most this many characters (at a blank of the statement's
    // own, outside its texts, names and comments).
    static constexpr int kTamanhoPedaco = 120;

    // DeOutroUsuario: the name belongs to a query another user keeps to himself. Impedida: the
    // file cannot hold the name or the statement as they are (Impedimento); nothing written.
    enum class Resultado { Ok, Travado, FalhaLeitura, FalhaEscrita, NaoEncontrada, DeOutroUsuario, Impedida };

    explicit ArmazemConsultas(QString arquivo) : arquivo_(std::move(arquivo)) {}
    const QString& Arquivo() const { return arquivo_; }

    // Every entry in number order; nothing (and ok false) when the file cannot be read.
    std::vector<EntradaConsulta> Entradas(bool* ok = nullptr) const;
    std::optional<EntradaConsulta> Procura(const QString& nome) const;
    // Saves the statement under the name: its own number when the name is stored, else the
    // first free one. The statement is split into its WHERE, its ORDER BY and the rest, each
    // kept on one line: runs of white space outside its texts, names and comments become one
    // blank, and nothing inside them changes.
    // `usuario` is the owner written ("*TODOS*" or a user name); `autor` the user saving, who
    // never replaces a query another user keeps to himself (DeOutroUsuario, nothing written).
    Resultado Grava(const QString& nome, bool edicaoManual, const QString& sql, const QString& usuario,
                    const QString& autor) const;
    // Deletes the entry and renumbers the ones after it.
    Resultado Apaga(const QString& nome) const;

    // The operations on a file's text, without the file.
    static int Numero(const ConteudoIni& ini, const QString& nome); // the entry or the first free number
    static QString LeTexto(const ConteudoIni& ini, const QString& raiz, int i);
    static void GravaTexto(ConteudoIni& ini, const QString& raiz, int i, const QString& texto);
    static std::vector<EntradaConsulta> Entradas(const ConteudoIni& ini);
    static EntradaConsulta Entrada(const ConteudoIni& ini, int i);
    // The query written as it is: the caller has asked Impedimento first.
    static void Grava(ConteudoIni& ini, const QString& nome, bool edicaoManual, const QString& sql,
                      const QString& usuario);
    static ImpedimentoConsulta Impedimento(const QString& nome, const QString& sql);
    static bool Apaga(ConteudoIni& ini, const QString& nome);
    // The pieces of a text as the piece rule cuts them; with no blank to cut at within a
    // piece's length, the piece ends at the first one after it.
    static QStringList Pedacos(const QString& texto);

private:
    QString arquivo_;
};

} // namespace zorv
