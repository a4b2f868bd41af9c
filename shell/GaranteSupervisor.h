#pragma once
#include <QString>
#include <functional>

namespace zorv {

class GDataBase;

// Makes sure the supervisor group exists (its name is resource text 11166 in upper case) and,
// when the group had to be made, its user "SUPERVISOR" with the password of ZORV.INI
// "Opcoes" "Senha inicial do supervisor" (upper case, stored as a hash). A group found in the
// oldest stored form has the old passwords converted instead. An existing group without
// users is left alone. False on any failure; nothing is then written.
bool GaranteSupervisor(GDataBase& banco);

// What converts a database's oldest stored form; ConverteSenhasAntigas unless replaced.
void DefineConversaoSenhasAntigas(std::function<void(GDataBase&)> converte);

} // namespace zorv
