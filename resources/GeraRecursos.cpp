// Builds ZORV.RES from the texts source and the pictures folder:
//   zorv_gera_recursos <textos.txt> <imagens-dir> <saída ZORV.RES>
#include <QCoreApplication>
#include <QTextStream>

#include "GErro.h"
#include "GravadorRecursos.h"

// args includes the program name, so four entries means three arguments. A usage error returns 2
// and a GErro while building returns 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream erro(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        erro << "uso: zorv_gera_recursos <textos.txt> <pasta de imagens> <ZORV.RES>\n";
        return 2;
    }
    try {
        // The key read with the texts goes to the writer's constructor before any text or picture
        // is added; Grava writes the file last.
        const auto fonte = zorv::GravadorRecursos::LeFonteTextos(args.at(1));
        zorv::GravadorRecursos gravador(fonte.chave);
        for (auto it = fonte.textos.cbegin(); it != fonte.textos.cend(); ++it)
            gravador.AdicionaTexto(it.key(), it.value());
        gravador.AdicionaImagensDe(args.at(2));
        gravador.Grava(args.at(3));
    } catch (const zorv::GErro& e) {
        erro << "zorv_gera_recursos: " << e.Descricao() << "\n";
        return 1;
    }
    return 0;
}
