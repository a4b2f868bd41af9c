#pragma once
#include <functional>

namespace zorv {

class GDataBase;

// Error 3197: another user changed the same data at the same moment; the step runs again.
constexpr long kErroDadosAlteradosJuntos = 3197;

// The dialogs' and jobs' retry of one failing step: a lock (DBox::ErroDeBloqueio) waits half
// a second through Espera and runs the step again, error 3197 runs it again at once; each at
// most kMaxRepeticoes times in one pass, with separate counts. Any other error, or one past its
// bound, reaches the caller. With a database the step runs under a level of its own (a
// savepoint inside a transaction), undone whole before it runs again, since PostgreSQL leaves
// a transaction unusable after any failed statement.
class RepeticaoPasso {
public:
    static constexpr int kMaxRepeticoes = 10;
    static constexpr double kEsperaBloqueio = 0.5;

    explicit RepeticaoPasso(GDataBase* banco = nullptr) : banco_(banco) {}

    // A new pass of the run (a job's loop, the import's next row): both counts start again.
    void NovaPassagem() {
        esperas_ = 0;
        imediatas_ = 0;
    }
    void Executa(const std::function<void()>& passo);

    int Esperas() const { return esperas_; }
    int Imediatas() const { return imediatas_; }

private:
    void UmaVez(const std::function<void()>& passo);

    GDataBase* banco_;
    int esperas_ = 0;
    int imediatas_ = 0;
};

} // namespace zorv
