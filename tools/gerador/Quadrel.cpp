#include "Quadrel.h"

#include <QCoreApplication>
#include <QLibrary>
#include <vector>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "QuadrelAbi.h"
#include "Recursos.h"
#include "Sessao.h"
#include "Win1252.h"

namespace zorv {

namespace {

constexpr int kErroArquivoAusente = 53;
constexpr int kErroRotinaAusente = 453;
// Room the library may fill beyond a text, and for its description.
constexpr int kFolga = 256;

// A text in a buffer of its own, NUL-terminated.
class Buffer {
public:
    explicit Buffer(const QString& texto) {
        const QByteArray bytes = ParaWin1252(texto);
        dados_.assign(size_t(bytes.size()) + kFolga, '\0');
        std::copy(bytes.begin(), bytes.end(), dados_.begin());
    }
    char* Dados() { return dados_.data(); }
    int32_t Tamanho() const { return int32_t(dados_.size()); }
    QString Texto() const { return DeWin1252(QByteArray(dados_.data())); }

private:
    std::vector<char> dados_;
};

struct Falha {
    int numero = 0;
    QString descricao;
    QString detalhes; // the loader's own words, shown apart from the message
};

constexpr int kTextoArquivoAusente = 1251;
constexpr int kTextoRotinaAusente = 26506;

// The library, loaded by name on first use. Only the loader's search finds it.
QLibrary& Biblioteca() {
    static QLibrary biblioteca(QStringLiteral("Quadrel"));
    return biblioteca;
}

template <typename F> F Rotina(const char* nome, Falha& falha) {
    QLibrary& b = Biblioteca();
    if (!b.isLoaded() && !b.load()) {
        falha = {kErroArquivoAusente, CarregaResString(kTextoArquivoAusente), b.errorString()};
        return nullptr;
    }
    auto f = reinterpret_cast<F>(b.resolve(nome));
    if (!f) falha = {kErroRotinaAusente, CarregaResString(kTextoRotinaAusente), b.errorString()};
    return f;
}

// Points the library at the program's folder, then makes the call; any failure becomes the
// wrapper's one message.
template <typename F, typename Chamada>
void Executa(const char* wrapper, const char* rotina, Chamada chamada) {
    Falha falha;
    Buffer descricao{QString()};
    if (auto seta = Rotina<QuadrelSetaDiretorioCorrente>("P_SetaDiretorioCorrente", falha)) {
        Buffer pasta(ctx().g_dir_app);
        falha.numero = seta(pasta.Dados(), pasta.Tamanho(), descricao.Dados(), descricao.Tamanho());
        if (falha.numero == 0) {
            if (auto f = Rotina<F>(rotina, falha)) falha.numero = chamada(f, descricao);
        }
        if (falha.numero != 0 && falha.descricao.isEmpty()) falha.descricao = descricao.Texto();
    }
    if (falha.numero == 0) return;
    CaixaMensagemComDetalhes(QStringLiteral("Erro %1 (%2) na função %3 de Módulo Quadrel")
                                 .arg(falha.numero)
                                 .arg(falha.descricao, QString::fromLatin1(wrapper)),
                             falha.detalhes, CAIXA_PARE, ctx().g_titulo);
}

QString GrupoOuDoUsuario(const QString& grupo) {
    return grupo.isEmpty() ? sessao().g_grupo : grupo;
}

} // namespace

void Quadrel::TR_ConfiguraBaseDados(const QString& texto1, int numero, const QString& texto2) {
    Executa<QuadrelConfiguraBaseDados>(
        "TR_ConfiguraBaseDados", "P_ConfiguraBaseDados", [&](QuadrelConfiguraBaseDados f, Buffer& d) {
            Buffer a(texto1), produto(QCoreApplication::applicationName()), b(texto2);
            return f(a.Dados(), a.Tamanho(), int16_t(numero), produto.Dados(), produto.Tamanho(), b.Dados(),
                     b.Tamanho(), d.Dados(), d.Tamanho());
        });
}

void Quadrel::TR_CadastraModulos(const QString& modulos, int numero, const QString& texto) {
    Executa<QuadrelCadastraModulos>(
        "TR_CadastraModulos", "P_CadastraModulos", [&](QuadrelCadastraModulos f, Buffer& d) {
            Buffer m(modulos), t(texto);
            return f(m.Dados(), m.Tamanho(), int16_t(numero), t.Dados(), t.Tamanho(), d.Dados(), d.Tamanho());
        });
}

void Quadrel::TR_AbreGerador(const QString& grupo, const QString& texto1, const QString& texto2,
                             qint32 numero) {
    Executa<QuadrelAbreGerador>("TR_AbreGerador", "P_AbreGerador", [&](QuadrelAbreGerador f, Buffer& d) {
        Buffer g(GrupoOuDoUsuario(grupo)), a(texto1), b(texto2);
        return f(g.Dados(), g.Tamanho(), a.Dados(), a.Tamanho(), b.Dados(), b.Tamanho(), int32_t(numero),
                 d.Dados(), d.Tamanho());
    });
}

void Quadrel::TR_ConfiguraModulos(const QString& grupo, const QString& texto1, const QString& texto2) {
    Executa<QuadrelConfiguraModulos>("TR_ConfiguraModulos", "P_ConfiguraModulos",
                                     [&](QuadrelConfiguraModulos f, Buffer& d) {
                                         Buffer g(GrupoOuDoUsuario(grupo)), a(texto1), b(texto2);
                                         return f(g.Dados(), g.Tamanho(), a.Dados(), a.Tamanho(), b.Dados(),
                                                  b.Tamanho(), d.Dados(), d.Tamanho());
                                     });
}

} // namespace zorv
