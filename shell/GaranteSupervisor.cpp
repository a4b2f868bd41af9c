/*
 * Ensures the supervisor group exists, looking for its name first in the form CodificaTexto gives
 * and then in the form EmbaralhaSenha gives. When neither is found, it creates the group and its
 * user in one guarded transaction. The conversion hook lives in a function-local static that
 * DefineConversaoSenhasAntigas replaces, and it must be replaced before GaranteSupervisor runs to
 * take effect.
 */
#include "GaranteSupervisor.h"

#include <QSqlQuery>

#include "Configuracoes.h"
#include "Embaralha.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GuardaTransacao.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "SenhasUsuario.h"

namespace zorv {
namespace {

std::function<void(GDataBase&)>& conversao() {
    static std::function<void(GDataBase&)> c = ConverteSenhasAntigas;
    return c;
}

// Names are compared in their stored, encoded form, so the caller encodes first. True when at
// least one row matches.
bool GrupoExiste(GDataBase& banco, const QString& nomeArmazenado) {
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT [PW~Nome] FROM [PW~Grupos] WHERE [PW~Nome] = ?"),
                                {nomeArmazenado});
    return q.next();
}

} // namespace

void DefineConversaoSenhasAntigas(std::function<void(GDataBase&)> converte) {
    conversao() = std::move(converte);
}

bool GaranteSupervisor(GDataBase& banco) {
    try {
        const QString grupo = CarregaResString(11166).toUpper();
        if (grupo.isEmpty()) return false;
        if (GrupoExiste(banco, CodificaTexto(grupo))) return true;
        if (GrupoExiste(banco, EmbaralhaSenha(grupo))) {
            // Conversion runs only for a group found in the older form; an empty hook skips
            // conversion but still counts the group as found.
            if (conversao()) conversao()(banco);
            return true;
        }
        const QString senha = LeConfiguracao(config::SenhaInicialSupervisor).toUpper();
        GuardaTransacao guarda(banco);
        banco.Execute(QStringLiteral("INSERT INTO [PW~Grupos] ([PW~Nome]) VALUES (?)"), {CodificaTexto(grupo)});
        banco.Execute(QStringLiteral("INSERT INTO [PW~Usuarios] ([PW~Grupo], [PW~Nome], [PW~Senha], [PW~Obs]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {CodificaTexto(grupo), CodificaTexto(QStringLiteral("SUPERVISOR")), HashSenha(senha),
                       CodificaTexto(QString(25, QLatin1Char(' ')))});
        // Reached only after both inserts succeed; a GErro from either skips it, and the catch
        // returns false.
        guarda.Confirma();
        return true;
    } catch (const GErro&) {
        return false;
    }
}

} // namespace zorv
