#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;
class QWidget;

namespace zorv {

// Spelling in Brazilian Portuguese through Hunspell and the system's pt-BR dictionary.
class Ortografia {
public:
    // The dictionary's files without extension (".aff", ".dic"); empty takes the system's.
    explicit Ortografia(const QString& dicionario = {});
    ~Ortografia();

    bool Disponivel() const { return hunspell_ != nullptr; }
    bool Correta(const QString& palavra) const;
    QStringList Sugestoes(const QString& palavra) const;

    // Where the system keeps the pt-BR dictionary. Tests point it elsewhere.
    static QString& DicionarioPadrao();

private:
    std::unique_ptr<Hunspell> hunspell_;
};

// Checks the text of a control (line edit, plain or rich text edit) word by word in the
// spelling dialog, the main window disabled meanwhile. Without a dictionary: beep and
// message 155, and the text stays. Line breaks of the text are kept.
void CorrigeOrtografia(QWidget* controle, QWidget* janelaPrincipal);

} // namespace zorv
