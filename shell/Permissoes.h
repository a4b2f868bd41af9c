#pragma once
#include <QString>
#include <optional>

#include "RegistroForms.h"

class QWidget;

namespace zorv {

class GDataBase;

// The rights of the logged group over tables and menu entries, read from PW~Tabelas at each
// question. Names, groups and rights are stored encoded (CodificaTexto) and compared encoded.

// The stored rights text of an object of the group (decoded), or nothing when its row is
// missing: a table's name in upper case under the project " ", "M." and the menu id under
// the project word.
std::optional<QString> DireitosArmazenados(GDataBase& banco, const QString& projeto, const QString& grupo,
                                           const QString& nome);
// Stores the rights text; "1111", the default, deletes the row instead.
void GravaDireitos(GDataBase& banco, const QString& projeto, const QString& grupo, const QString& nome,
                   const QString& direitos);

// True for the supervisor group (resource 11166 in upper case).
bool GrupoSupervisor(const QString& grupo);

// A table right of the group: posicao 1 to 4 (view, insert, modify, delete) answers -1 when
// granted, else 0; posicao 0 the mask 2/4/8/16, -1 when every right holds. A table whose
// name holds "~" grants nothing, to the supervisor too. Failures reach the caller.
qint16 Permissao(GDataBase& banco, const QString& grupo, const QString& tabela, qint16 posicao);
// The same for the logged user's group on the application database.
qint16 Permissao(const QString& tabela, qint16 posicao);

// Whether the group may see the menu entry with the Tag ("id|level").
bool PermissaoMenu(GDataBase& banco, const QString& grupo, const QString& projeto, const QString& tag);
bool PermissaoMenu(const QString& tag);

// Shows and hides the tagged menu entries of the window as the logged group's rights say: an
// entry whose window reaches a table the group may not (TabelaRecusada) is hidden too, and so is
// a sub-menu left without entries and every entry of a hidden menu. A hidden entry is disabled
// with it: its shortcut and its toolbar button do nothing. A step that fails hides the entries it
// was deciding.
void AplicaPermissoesMenu(QWidget* principal);

// The tables the window of that name reads or writes and the rights it needs on each: its
// registration's, else the program's list; the table the window keeps first.
QList<TabelaDaJanela> TabelasDaJanela(const QString& janela);
// The first table the window of that name reads or writes without the logged group holding the
// rights it needs there (the registration's, else the program's list); empty when the group
// reaches them all, the window reaches none, or no database is open or no group logged in.
QString TabelaRecusada(const QString& janela);
// Closes the main window's document windows the logged group may not reach (after a login as
// another user).
void FechaJanelasRecusadas(QWidget* principal);

// Converts the user tables from their oldest stored form: the names, groups, observations
// and rights that are not Base64 text are re-encoded, an old password becomes a hash;
// PW~Projeto, Null and empty values stay as they are. One transaction.
void ConverteSenhasAntigas(GDataBase& banco);

// After a login: the menus follow the group and the browse window asks Permissao. When the
// database closes, the browse window grants nothing again.
void AplicaDireitosLogin();
void RetiraDireitosLogin();

} // namespace zorv
