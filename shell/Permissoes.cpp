#include "Permissoes.h"

#include "ConexaoAplicacao.h"

#include <QAction>
#include <QHash>
#include <QSqlQuery>
#include <QWidget>

#include "Base64.h"
#include "Embaralha.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "Numeros.h"
#include "Recursos.h"
#include "SenhasUsuario.h"
#include "Sessao.h"
#include "frmBrowseDireitos.h"
#include "mdiZORV.h"

namespace zorv {
namespace {

// A character of a rights text as a number: 0 when it is missing.
int Digito(const QString& direitos, int posicao) {
    if (posicao < 1 || posicao > direitos.size()) return 0;
    return int(Val(direitos.mid(posicao - 1, 1)));
}

GDataBase& BancoAberto() {
    GDataBase* b = BancoAplicacao();
    if (!b) throw GErro(3704, QStringLiteral("Permissao"), QStringLiteral("O banco de dados não está aberto."));
    return *b;
}

QString IdDaTag(const QString& tag) { return tag.section(QLatin1Char('|'), 0, 0); }

// The entries whose view also needs the right to view a table.
const QHash<QString, QString>& TabelasDosMenus() {
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        const auto poe = [&h](const char* menu, const char* tabela) {
            h.insert(QString::fromLatin1(menu), QString::fromUtf8(tabela));
        };
        poe("Menu_309(0)", "Ordem de serviço");
        poe("Menu_309(1)", "Nota de entrada");
        poe("Menu_309(2)", "Orçamento");
        poe("Menu_309(4)", "Clientes");
        poe("Menu_309(5)", "Fornecedores");
        poe("Menu_309(7)", "Peças ou serviços");
        poe("Menu_309(8)", "Entradas avulsas");
        poe("Menu_309(9)", "Saídas avulsas");
        poe("Menu_309(11)", "Marca do veiculo");
        poe("Menu_309(12)", "Modelo");
        poe("Menu_309(13)", "Grupo");
        poe("Menu_309(14)", "Subgrupo");
        poe("Menu_309(15)", "Cor");
        poe("Menu_309(16)", "Formas de pagamento");
        poe("Menu_309(18)", "Parâmetros");
        poe("Menu_580(0)", "Contas a receber");
        poe("Menu_580(3)", "Contas a pagar");
        for (const char* m : {"Menu_573(0)", "Menu_573(1)", "Menu_573(2)"})
            poe(m, "Ordem de serviço");
        poe("Menu_573(3)", "Itens da os");
        poe("Menu_573(4)", "Itens da os");
        for (const char* m : {"Menu_590(0)", "Menu_590(1)", "Menu_590(2)", "Menu_590(3)"})
            poe(m, "Contas a receber");
        poe("Menu_590(4)", "Dados da baixa cr");
        for (const char* m : {"Menu_596(0)", "Menu_596(1)", "Menu_596(2)", "Menu_596(3)"})
            poe(m, "Contas a pagar");
        poe("Menu_614(0)", "Nota de entrada");
        poe("Menu_618(0)", "Orçamento");
        poe("Menu_629(0)", "Peças ou serviços");
        return h;
    }();
    return t;
}

// The browse window's rights: those of the logged group; a failed question refuses.
class DireitosLogin : public frmBrowseDireitos {
public:
    bool Permissao(const QString& tabela, int posicao) const override {
        try {
            return zorv::Permissao(tabela, qint16(posicao)) != 0;
        } catch (const GErro&) {
            return false;
        }
    }
};

const DireitosLogin kDireitosLogin;

QString Convertido(const QVariant& v) {
    if (v.isNull()) return QString();
    const QString texto = v.toString();
    if (texto.isEmpty() || Base64().IsBase64(texto)) return texto;
    return CodificaTexto(EmbaralhaSenha(texto));
}

} // namespace

std::optional<QString> DireitosArmazenados(GDataBase& banco, const QString& projeto, const QString& grupo,
                                           const QString& nome) {
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT [PW~Permissoes] FROM [PW~Tabelas] WHERE [PW~Projeto] = ? AND "
                                               "[PW~Grupo] = ? AND [PW~Nome] = ?"),
                                {projeto, CodificaTexto(grupo), CodificaTexto(nome)});
    if (!q.next()) return std::nullopt;
    return DecodificaTexto(q.value(0).toString());
}

void GravaDireitos(GDataBase& banco, const QString& projeto, const QString& grupo, const QString& nome,
                   const QString& direitos) {
    const QVariantList chave{projeto, CodificaTexto(grupo), CodificaTexto(nome)};
    const QString filtro = QStringLiteral(" WHERE [PW~Projeto] = ? AND [PW~Grupo] = ? AND [PW~Nome] = ?");
    if (direitos == QLatin1String("1111")) {
        banco.Execute(QStringLiteral("DELETE FROM [PW~Tabelas]") + filtro, chave);
        return;
    }
    qint32 afetadas = 0;
    banco.Execute(QStringLiteral("UPDATE [PW~Tabelas] SET [PW~Permissoes] = ?") + filtro,
                  QVariantList{CodificaTexto(direitos)} + chave, false, &afetadas);
    if (afetadas == 0)
        banco.Execute(QStringLiteral("INSERT INTO [PW~Tabelas] ([PW~Projeto], [PW~Grupo], [PW~Nome], "
                                     "[PW~Permissoes]) VALUES (?, ?, ?, ?)"),
                      chave + QVariantList{CodificaTexto(direitos)});
}

bool GrupoSupervisor(const QString& grupo) { return grupo == CarregaResString(11166).toUpper(); }

qint16 Permissao(GDataBase& banco, const QString& grupo, const QString& tabela, qint16 posicao) {
    if (tabela.contains(QLatin1Char('~'))) return 0;
    if (GrupoSupervisor(grupo)) return -1;
    const auto r = DireitosArmazenados(banco, QStringLiteral(" "), grupo, tabela.toUpper());
    if (!r) return -1;
    if (posicao > 0) return Digito(*r, posicao) != 0 ? -1 : 0;
    return qint16(2 * Digito(*r, 1) + 4 * Digito(*r, 2) + 8 * Digito(*r, 3) + 16 * Digito(*r, 4));
}

qint16 Permissao(const QString& tabela, qint16 posicao) {
    return Permissao(BancoAberto(), sessao().g_grupo, tabela, posicao);
}

bool PermissaoMenu(GDataBase& banco, const QString& grupo, const QString& projeto, const QString& tag) {
    if (GrupoSupervisor(grupo)) return true;
    const auto r = DireitosArmazenados(banco, projeto, grupo, QStringLiteral("M.") + IdDaTag(tag));
    return !r || Digito(*r, 1) != 0;
}

bool PermissaoMenu(const QString& tag) {
    return PermissaoMenu(BancoAberto(), sessao().g_grupo, sessao().g_projeto, tag);
}

void AplicaPermissoesMenu(QWidget* principal) {
    if (!principal) return;
    const QString grupo = sessao().g_grupo;
    const bool supervisor = GrupoSupervisor(grupo);
    // The first character of each stored rights text, by the id its name carries after "M.".
    QHash<QString, int> ocultos;
    bool leu = supervisor;
    if (!supervisor) {
        try {
            QSqlQuery q = BancoAberto().Execute(
                QStringLiteral("SELECT [PW~Nome], [PW~Permissoes] FROM [PW~Tabelas] WHERE [PW~Grupo] = ?"),
                {CodificaTexto(grupo)});
            while (q.next()) {
                const QString id = DecodificaTexto(q.value(0).toString()).mid(2);
                if (!ocultos.contains(id)) ocultos.insert(id, Digito(DecodificaTexto(q.value(1).toString()), 1));
            }
            leu = true;
        } catch (const GErro&) {
        }
    }
    const auto& tabelas = TabelasDosMenus();
    for (QAction* a : principal->findChildren<QAction*>()) {
        const QString tag = a->property("Tag").toString();
        const QString id = IdDaTag(tag);
        if (Val(id) <= 0) continue;
        bool visivel = supervisor || (leu && ocultos.value(id, 1) != 0);
        const auto t = tabelas.constFind(a->objectName());
        if (t != tabelas.constEnd()) {
            try {
                visivel = Permissao(*t, 1) != 0 && PermissaoMenu(tag);
            } catch (const GErro&) {
                visivel = false;
            }
        }
        a->setVisible(visivel);
    }
}

void ConverteSenhasAntigas(GDataBase& banco) {
    struct Tabela {
        const char* nome;
        QStringList convertidas;
    };
    const QString nome = QStringLiteral("PW~Nome"), grupo = QStringLiteral("PW~Grupo");
    const QList<Tabela> tabelas{{"PW~Grupos", {nome}},
                                {"PW~Usuarios", {nome, grupo, QStringLiteral("PW~Obs")}},
                                {"PW~Tabelas", {grupo, nome, QStringLiteral("PW~Permissoes")}}};
    const QString senha = QStringLiteral("PW~Senha");
    GuardaTransacao guarda(banco);
    for (const Tabela& t : tabelas) {
        const QString tabela = QString::fromLatin1(t.nome);
        const GTable* desc = banco.Tables().Item(tabela);
        if (!desc) continue;
        QStringList colunas, marcas;
        for (const GColumn* c : desc->Columns()) {
            colunas.append(QLatin1Char('[') + c->Name() + QLatin1Char(']'));
            marcas.append(QStringLiteral("?"));
        }
        QList<QVariantList> linhas;
        {
            QSqlQuery q = banco.Execute(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM [") + tabela + QLatin1Char(']'));
            while (q.next()) {
                QVariantList l;
                int i = 0;
                for (const GColumn* c : desc->Columns()) {
                    QVariant v = q.value(i++);
                    if (t.convertidas.contains(c->Name(), Qt::CaseInsensitive)) {
                        if (!v.isNull()) v = Convertido(v);
                    } else if (c->Name().compare(senha, Qt::CaseInsensitive) == 0) {
                        const QString s = v.toString();
                        if (!v.isNull() && !s.isEmpty() && !EhHashSenha(s) && !Base64().IsBase64(s))
                            v = HashDeSenhaEmbaralhada(s);
                    }
                    l.append(v);
                }
                linhas.append(l);
            }
        }
        banco.Execute(QStringLiteral("DELETE FROM [") + tabela + QLatin1Char(']'));
        const QString inclui = QStringLiteral("INSERT INTO [") + tabela + QStringLiteral("] (") +
                               colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (const QVariantList& l : linhas)
            banco.Execute(inclui, l);
    }
    guarda.Confirma();
}

void AplicaDireitosLogin() {
    AplicaPermissoesMenu(sessao().Principal.data());
    frmBrowseDireitos::Define(&kDireitosLogin);
}

void RetiraDireitosLogin() { frmBrowseDireitos::Define(nullptr); }

} // namespace zorv
