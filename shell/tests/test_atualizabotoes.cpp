// The toolbar's rules as a table: each case gives a form's kind, state and members and the
// commands that must come out enabled (and pressed); every other command must be disabled.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "AtualizaBotoes.h"

using namespace zorv;

namespace {

// A record form viewing the second of several rows, allowed everything, not filtered.
EstadoForm Registro() {
    // Five rows with fim false give a current row that is not the only one. That is what keeps
    // Procura, the four navigation commands and the order selector enabled in the first case.
    EstadoForm f;
    f.tipo = TipoRegistro;
    f.caracteristica = 1;
    f.situacao = SitVendo;
    f.temTb = true;
    f.linhas = 5;
    f.fim = false;
    // Every right starts on, so each case that turns one off shows exactly which commands depend
    // on it.
    f.temInclusao = f.temExclusao = f.temAlteracao = f.temFiltro = f.temProcura = f.temBrowse = true;
    // With repeticao and alterar at 0, Repeticao and Paltera come out enabled but not pressed. At
    // -1 they are also pressed, and at -99 both drop out.
    f.repeticao = 0;
    f.alterar = 0;
    f.temIndDefault = true;
    f.temImpressora = true;
    return f;
}

// habilitados is the full set of commands expected enabled, and pressionados the full set expected
// pressed. Any command missing from a list is expected false. seletor is the expected
// seletorOrdem.
struct Caso {
    const char* nome;
    EstadoForm form;
    std::initializer_list<Comando> habilitados;
    std::initializer_list<Comando> pressionados;
    bool seletor;
};

// Turns a command value into its name for failure messages. The 22 names are read by index, so
// their order has to follow the Comando values.
std::string Nome(int c) {
    static const char* nomes[] = {"Salva",    "Cancela", "Inclui",    "Exclui",   "Procura",  "Filtra",
                                  "Browse",   "Grafa",   "Imprime",   "ConfGraf", "Ortog",    "Repeticao",
                                  "Paltera",  "Primeiro", "Anterior", "Seguinte", "Ultimo",   "Consulta",
                                  "Repara",   "Info",    "Fim",       "ApagaCol"};
    return nomes[c];
}

// Starts from the Registro baseline and applies one change, so each case differs from the baseline
// only in what its lambda sets.
template <typename F>
EstadoForm Com(F muda) {
    EstadoForm f = Registro();
    muda(f);
    return f;
}

// Builds a bare EstadoForm rather than the Registro baseline, so every right and mode keeps
// EstadoForm's defaults. With comLinha it has 3 rows and is not at the end; without it, it has 0
// rows and fim is true. The printer is always present.
EstadoForm Tipo(int tipo, int situacao = SitVendo, bool comLinha = false) {
    EstadoForm f;
    f.tipo = tipo;
    f.situacao = situacao;
    f.temTb = comLinha;
    f.linhas = comLinha ? 3 : 0;
    f.fim = !comLinha;
    f.temImpressora = true;
    return f;
}

constexpr Comando kNav[] = {CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo};

// Example against the baseline: linhas = 1 drops Procura and the four navigation commands but
// keeps the selector, while fim = true also drops Exclui, Filtra, Imprime and the selector.
const Caso kCasos[] = {
    {"registro vendo, tudo permitido",
     Registro(),
     {CmdInclui, CmdExclui, CmdProcura, CmdFiltra, CmdBrowse, CmdImprime, CmdOrtog, CmdRepeticao, CmdPaltera,
      CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {},
     true},
    {"incluindo: grava e cancela, campos livres, sem inclusao nem exclusao",
     Com([](EstadoForm& f) { f.situacao = SitIncluindo; }),
     {CmdSalva, CmdCancela, CmdOrtog, CmdRepeticao, CmdConsulta},
     {},
     false},
    {"alterando",
     Com([](EstadoForm& f) { f.situacao = SitAlterando; }),
     {CmdSalva, CmdCancela, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"excluindo: nem grava nem cancela",
     Com([](EstadoForm& f) { f.situacao = SitExcluindo; }),
     {CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"ocupado sob o medidor",
     Com([](EstadoForm& f) { f.situacao = SitOcupado; }),
     {CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"linha de grade filha em edicao (-3)",
     Com([](EstadoForm& f) { f.situacao = -3; }),
     {CmdSalva, CmdCancela, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"resultado vazio depois de um filtro",
     Com([](EstadoForm& f) {
         f.linhas = 0;
         f.fim = true;
         // Setting filtrado keeps Filtra enabled on an empty result. The next case, identical
         // except without filtrado, expects Filtra off.
         f.filtrado = true;
     }),
     {CmdInclui, CmdFiltra, CmdBrowse, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"vazio sem filtro: filtrar desabilitado",
     Com([](EstadoForm& f) {
         f.linhas = 0;
         f.fim = true;
     }),
     {CmdInclui, CmdBrowse, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"uma so linha: sem procura nem navegacao",
     Com([](EstadoForm& f) { f.linhas = 1; }),
     {CmdInclui, CmdExclui, CmdFiltra, CmdBrowse, CmdImprime, CmdOrtog, CmdRepeticao, CmdPaltera,
      CmdConsulta},
     {},
     true},
    {"no fim do recordset nada se ve",
     Com([](EstadoForm& f) { f.fim = true; }),
     {CmdInclui, CmdBrowse, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"em grade: sem inclusao e ortografia; grafa e apaga coluna",
     Com([](EstadoForm& f) { f.emBrowse = true; }),
     {CmdExclui, CmdProcura, CmdFiltra, CmdBrowse, CmdGrafa, CmdApagaCol, CmdImprime, CmdRepeticao,
      CmdPaltera, CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {CmdBrowse},
     true},
    {"sem impressora",
     Com([](EstadoForm& f) { f.temImpressora = false; }),
     {CmdInclui, CmdExclui, CmdProcura, CmdFiltra, CmdBrowse, CmdOrtog, CmdRepeticao, CmdPaltera, CmdPrimeiro,
      CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {},
     true},
    {"direitos negados e modos nao oferecidos",
     Com([](EstadoForm& f) {
         // With every right off, Imprime, Ortog, Consulta and navigation still come out enabled,
         // while the -99 values below take Repeticao and Paltera away.
         f.temInclusao = f.temExclusao = f.temProcura = f.temFiltro = f.temBrowse = f.temAlteracao = false;
         f.repeticao = -99;
         f.alterar = -99;
         f.temIndDefault = false;
     }),
     {CmdImprime, CmdOrtog, CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {},
     false},
    {"modos ligados ficam apertados",
     Com([](EstadoForm& f) {
         // The enabled set is the same as the baseline; the only difference is that both modes are
         // also expected pressed.
         f.repeticao = -1;
         f.alterar = -1;
     }),
     {CmdInclui, CmdExclui, CmdProcura, CmdFiltra, CmdBrowse, CmdImprime, CmdOrtog, CmdRepeticao, CmdPaltera,
      CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {CmdRepeticao, CmdPaltera},
     true},
    {"grade permitida so na caracteristica 1",
     Com([](EstadoForm& f) {
         // Unlike the grid case with caracteristica 1, Browse here is neither enabled nor pressed,
         // while Grafa and ApagaCol remain.
         f.caracteristica = 0;
         f.emBrowse = true;
     }),
     {CmdExclui, CmdProcura, CmdFiltra, CmdGrafa, CmdApagaCol, CmdImprime, CmdRepeticao, CmdPaltera,
      CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo, CmdConsulta},
     {},
     true},
    {"sem vinculo com dados conta como sem registros",
     Com([](EstadoForm& f) { f.semVincDados = true; }),
     {CmdInclui, CmdBrowse, CmdOrtog, CmdRepeticao, CmdPaltera, CmdConsulta},
     {},
     false},
    {"parametros vendo",
     Com([](EstadoForm& f) {
         // For parameter forms Repeticao can be pressed without being enabled, since the pressed
         // set is checked independently of the enabled one.
         f.tipo = TipoParametros;
         f.repeticao = -1;
     }),
     {CmdImprime, CmdOrtog, CmdPaltera, CmdConsulta},
     {CmdRepeticao},
     false},
    {"parametros alterando",
     Com([](EstadoForm& f) {
         f.tipo = TipoParametros;
         f.situacao = SitAlterando;
     }),
     {CmdSalva, CmdCancela, CmdOrtog, CmdPaltera, CmdConsulta},
     {},
     false},
    {"janela principal sem filho", Tipo(TipoPrincipal), {CmdConsulta}, {}, false},
    {"grafico", Tipo(TipoGrafico), {CmdSalva, CmdImprime, CmdConfGraf, CmdConsulta}, {}, false},
    {"grafico sem impressora",
     Com([](EstadoForm& f) {
         // Assigning Tipo's result replaces the whole Registro baseline, so only the graphic
         // defaults and the missing printer remain.
         f = Tipo(TipoGrafico);
         f.temImpressora = false;
     }),
     {CmdSalva, CmdConfGraf, CmdConsulta},
     {},
     false},
    {"janela de consulta com linhas",
     Tipo(TipoBrowse, SitVendo, true),
     {CmdFiltra, CmdGrafa, CmdApagaCol, CmdImprime, CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo,
      CmdConsulta},
     {},
     false},
    {"janela de consulta com uma linha",
     Com([](EstadoForm& f) {
         // Same replacement: a results window with rows, cut to one row, loses the four navigation
         // commands.
         f = Tipo(TipoBrowse, SitVendo, true);
         f.linhas = 1;
     }),
     {CmdFiltra, CmdGrafa, CmdApagaCol, CmdImprime, CmdConsulta},
     {},
     false},
    {"janela de consulta vazia", Tipo(TipoBrowse), {CmdFiltra, CmdConsulta}, {}, false},
    {"janela de consulta editando",
     Tipo(TipoBrowse, SitAlterando, true),
     {CmdSalva, CmdCancela, CmdFiltra, CmdConsulta},
     {},
     false},
    {"estrutura do banco", Tipo(TipoEstrutura), {CmdImprime, CmdConsulta}, {}, false},
    {"consultas guardadas: construtor desabilitado", Tipo(TipoConsultas), {}, {}, false},
};

class Regras : public ::testing::TestWithParam<Caso> {};

TEST_P(Regras, HabilitaEApertaComoATabelaManda) {
    const Caso& c = GetParam();
    const EstadoBotoes b = CalculaBotoes(c.form);
    // Value-initialised to all false, so a command listed nowhere is expected disabled and
    // unpressed.
    PorComando<bool> esperado{}, apertado{};
    for (Comando x : c.habilitados) esperado[x] = true;
    for (Comando x : c.pressionados) apertado[x] = true;
    for (int x = 0; x < NumComandos; ++x) {
        // Repara, Info and Fim must not be touched by the calculation at all, so only tocado is
        // checked for them and their enabled and pressed states are ignored.
        if (x == CmdRepara || x == CmdInfo || x == CmdFim) {
            EXPECT_FALSE(b.tocado[x]) << Nome(x) << " is left alone";
            continue;
        }
        EXPECT_EQ(b.habilitado[x], esperado[x]) << Nome(x);
        EXPECT_EQ(b.pressionado[x], apertado[x]) << Nome(x) << " pressed";
    }
    EXPECT_EQ(b.seletorOrdem, c.seletor);
}

// gtest accepts only letters, digits and underscores in test names, so every other character
// becomes '_'; "uma so linha: sem..." becomes "uma_so_linha__sem...". Names must still differ
// after this.
INSTANTIATE_TEST_SUITE_P(AtualizaBotoes, Regras, ::testing::ValuesIn(kCasos), [](const auto& info) {
    std::string n;
    // The cast to unsigned char keeps std::isalnum defined for accented or other negative char
    // values.
    for (const char* p = info.param.nome; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST(AtualizaBotoes, CamposLiberadosAoIncluirOuComDireitoDeAlterar) {
    // Including frees the fields even with no right to alter. On a viewed row it is the alteration
    // right that decides, and having no current row or no data link keeps them locked.
    EXPECT_TRUE(CalculaBotoes(Com([](EstadoForm& f) { f.situacao = SitIncluindo; f.temAlteracao = false; })).camposEditaveis);
    EXPECT_TRUE(CalculaBotoes(Registro()).camposEditaveis);
    EXPECT_FALSE(CalculaBotoes(Com([](EstadoForm& f) { f.temAlteracao = false; })).camposEditaveis);
    EXPECT_FALSE(CalculaBotoes(Com([](EstadoForm& f) { f.fim = true; })).camposEditaveis) << "no current row";
    EXPECT_FALSE(CalculaBotoes(Com([](EstadoForm& f) { f.semVincDados = true; })).camposEditaveis);
}

// Orders are refilled only while a record form views a row; altering, or a results window, leaves
// them alone.
TEST(AtualizaBotoes, OrdensRecarregadasSoParaRegistroVisto) {
    EXPECT_TRUE(CalculaBotoes(Registro()).preencheOrdens);
    EXPECT_FALSE(CalculaBotoes(Com([](EstadoForm& f) { f.situacao = SitAlterando; })).preencheOrdens);
    EXPECT_FALSE(CalculaBotoes(Tipo(TipoBrowse, SitVendo, true)).preencheOrdens);
}

TEST(AtualizaBotoes, ContadorSemSinalNemEspaco) {
    // The '#' in the base text is replaced by the count and the rest is kept: "# Reg" with 42
    // gives "42 Reg", and a count of 0 is written as "0".
    EXPECT_EQ(TextoContador(QStringLiteral("# Reg"), 42), QStringLiteral("42 Reg"));
    EXPECT_EQ(TextoContador(QStringLiteral("Registros: #"), 0), QStringLiteral("Registros: 0"));
}

} // namespace
