/*
 * Checks how the report language is read and written. LeAtributos splits a '|'-separated list of
 * KEY=value items into AtributosElemento: numbers, colours, flags, rule lines, boxes, 3D and
 * figure settings. NumeroLinguagem and AtributoRegua write numbers and rules back in the same
 * form. MontaComando builds a command that travels inside an attribute string; LeComando reads it
 * back from the exporta field, and LePapel reads a paper size.
 */
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "LinguagemRelatorio.h"

using namespace zorv;

TEST(LinguagemRelatorio, NumerosDasChaves) {
    struct Caso {
        const char* atributos;
        double l, jc, ja;
    } casos[] = {
        {"L=12,5", 12.5, 0, 0},
        {"L=12.5", 12.5, 0, 0},
        {"L=117|JC=116.93", 117, 117, 0},
        {"JC=2.5", 0, 2, 0},  // halves to even
        {"JC=3.5", 0, 4, 0},
        {"JA=138.62", 0, 0, 139},
        {"L=40mm", 40, 0, 0}, // reading stops at the first character that cannot go on
        {"L=10|L=20", 20, 0, 0}, // a later item overrides
    };
    // Each case is read on its own. L keeps its fraction, written with a comma or a dot, while JC
    // and JA come out as whole numbers, with a half rounded to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4.
    for (const Caso& c : casos) {
        const AtributosElemento a = LeAtributos(QString::fromUtf8(c.atributos));
        EXPECT_DOUBLE_EQ(a.l, c.l) << c.atributos;
        EXPECT_DOUBLE_EQ(a.jc, c.jc) << c.atributos;
        EXPECT_DOUBLE_EQ(a.ja, c.ja) << c.atributos;
    }
}

TEST(LinguagemRelatorio, FonteCorEFlags) {
    // The lower-case b still sets the bold flag because keys are upper-cased. I=-1 and U=True both
    // read as 1, K=0 reads as 0, and the colour is given in &H...& hex form.
    const AtributosElemento a =
        LeAtributos(QStringLiteral("F=Times New Roman|W=700|S=12|I=-1|U=True|K=0|b=1|C=&H800000&|x=9|L=30"));
    EXPECT_EQ(a.fonte, QStringLiteral("Times New Roman"));
    EXPECT_EQ(a.peso, 700);
    EXPECT_DOUBLE_EQ(a.tamanho, 12);
    EXPECT_EQ(a.italico, 1);
    EXPECT_EQ(a.sublinhado, 1);
    EXPECT_EQ(a.riscado, 0);
    EXPECT_EQ(a.negrito, 1); // keys are upper-cased
    EXPECT_EQ(a.cor, 0x800000u);
    // A colour reads either in &H...& hex form, keeping every bit, or as a plain decimal number.
    EXPECT_EQ(CorRelatorio(QStringLiteral("&H80000008&")), 0x80000008u);
    EXPECT_EQ(CorRelatorio(QStringLiteral("16750950")), 16750950u);
    EXPECT_FALSE(FlagRelatorio(QStringLiteral("true"))); // only "True" exactly, or a number
}

TEST(LinguagemRelatorio, RegrasCaixasE3D) {
    // LIN takes a colour after B, then four slash-separated coordinates; the fourth, 20.5, is also
    // kept as quartoNumero.
    AtributosElemento a = LeAtributos(QStringLiteral("LIN=B14737632/10/20.5/180/20.5"));
    EXPECT_TRUE(a.temLin);
    EXPECT_EQ(a.linCor, 14737632);
    EXPECT_DOUBLE_EQ(a.x1, 10);
    EXPECT_DOUBLE_EQ(a.y2, 20.5);
    EXPECT_DOUBLE_EQ(a.quartoNumero, 20.5);

    // Each BOX item adds a box. Inside it, B, F and L mark the border colour, fill colour and
    // border width, and bare numbers are its measures. JD between the items makes the later box
    // right-aligned, while colours set earlier carry into it.
    a = LeAtributos(QStringLiteral("BOX=10/B255/20/F65280/30/L2/40|JD|BOX=B0/1/2"));
    ASSERT_EQ(a.caixas.size(), 2u);
    EXPECT_EQ(a.caixas[0].corBorda, 255);
    EXPECT_EQ(a.caixas[0].corFundo, 65280);
    EXPECT_EQ(a.caixas[0].larguraBorda, 2);
    EXPECT_DOUBLE_EQ(a.caixas[0].altura, 40);
    EXPECT_FALSE(a.caixas[0].alinhadaDireita);
    EXPECT_TRUE(a.caixas[1].alinhadaDireita);
    EXPECT_EQ(a.caixas[1].corFundo, 65280); // the element's colours carry on
    EXPECT_DOUBLE_EQ(a.quartoNumero, 0);    // the last BOX gave no fourth number

    // 3D reads its letter-prefixed parts: A is the angle, B the outline colour, S the shadow
    // colour and T the depth.
    a = LeAtributos(QStringLiteral("3D=A45/B49344/S4210752/T4"));
    EXPECT_DOUBLE_EQ(a.angulo, 45);
    EXPECT_EQ(a.corContorno, 49344);
    EXPECT_EQ(a.corSombra, 4210752);
    EXPECT_EQ(a.profundidade, 4);

    // An empty first part leaves the figure's file name empty, while the sizes after it are still
    // read.
    a = LeAtributos(QStringLiteral("FIG=/57.14/28.04"));
    EXPECT_TRUE(a.temFig);
    EXPECT_TRUE(a.figArquivo.isEmpty());
    EXPECT_DOUBLE_EQ(a.figLargura, 57.14);
}

TEST(LinguagemRelatorio, NumerosDasRegrasSemZeroAEsquerda) {
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{-0.5, "-.5"},    {-0.09, "-.09"}, {0.25, ".25"},   {0, "0"},
                 {22.66, "22.66"}, {-1, "-1"},      {286.8, "286.8"}};
    // The zero before the decimal point is dropped, so -0.5 is written as -.5, yet zero itself
    // stays 0; NumeroRelatorio reads each result back to the same value.
    for (const auto& c : casos) {
        EXPECT_EQ(NumeroLinguagem(c.valor), QString::fromLatin1(c.texto)) << c.valor;
        EXPECT_DOUBLE_EQ(NumeroRelatorio(NumeroLinguagem(c.valor)), c.valor) << "read back as written";
    }
    // AtributoRegua writes its numbers in the same form, so -0.5 and 0.5 appear as -.5 and .5.
    EXPECT_EQ(AtributoRegua(0, -0.5, 197, 0.5, 0), QStringLiteral("LIN=B0/0/-.5/197/.5"));
}

TEST(LinguagemRelatorio, ExportaEncerraALeitura) {
    // EXPORTA takes its value up to the next '|' and ends the reading. The BOX and S=20 after it
    // are never applied, so S stays 9 and no box is added.
    const AtributosElemento a = LeAtributos(QStringLiteral("S=9|EXPORTA=PAGINA/NRPG=1|BOX=B0/1/1/1/1|S=20"));
    EXPECT_TRUE(a.temExporta);
    EXPECT_EQ(a.exporta, QStringLiteral("PAGINA/NRPG=1"));
    EXPECT_TRUE(a.caixas.empty());
    EXPECT_DOUBLE_EQ(a.tamanho, 9);
}

TEST(LinguagemRelatorio, ComandosComBarrasNosValores) {
    const QString titulo = QStringLiteral("Ordens 1/2 | 100% pagas");
    const QString destino = QStringLiteral("/tmp/relatórios/ordem de serviço.html");
    const QString comando = MontaComando(QStringLiteral("INICIOREL"), {{QStringLiteral("TITULO"), titulo},
                                                                       {QStringLiteral("DESTINO"), destino},
                                                                       {QStringLiteral("PAPEL"), QStringLiteral("286,8078*196.9841*2")}});
    // MontaComando encodes the values so that no '|' is left, since a bar would split the command
    // when it is read as attributes.
    EXPECT_FALSE(comando.contains(QLatin1Char('|')));
    // The command travels inside an attribute string.
    const AtributosElemento a = LeAtributos(comando + QStringLiteral("|S=3"));
    // The command is read back from exporta: the title with its slash, bar and percent sign, and
    // the path with accents, come back unchanged.
    const ComandoRelatorio c = LeComando(a.exporta);
    EXPECT_EQ(c.comando, QStringLiteral("INICIOREL"));
    ASSERT_EQ(c.parametros.size(), 3);
    EXPECT_EQ(c.parametros[0].second, titulo);
    EXPECT_EQ(c.parametros[1].second, destino);
    // PAPEL holds the height, width and orientation separated by '*', here with a decimal comma in
    // the height.
    const PapelRelatorio p = LePapel(c.parametros[2].second);
    EXPECT_DOUBLE_EQ(p.altura, 286.8078);
    EXPECT_DOUBLE_EQ(p.largura, 196.9841);
    EXPECT_EQ(p.orientacao, 2);

    // Names are recognised by how a token starts; others are left out.
    const ComandoRelatorio d = LeComando(QStringLiteral("PAGINA/NRPG=3/XYZ=1/NRMOSTRAR=-1/"));
    // XYZ is not a recognised name, so only NRPG and NRMOSTRAR are kept, and the trailing slash
    // adds no parameter.
    ASSERT_EQ(d.parametros.size(), 2);
    EXPECT_EQ(d.parametros[1].first, QStringLiteral("NRMOSTRAR"));
    // A percent sign that forms no encoded item is left as it is.
    EXPECT_EQ(DecodificaItemComando(QStringLiteral("50%ok%2")), QStringLiteral("50%ok%2"));
}
