#pragma once
// Acting on a design as the kind it is. A component (CMagComponent) is a
// transformer or an inductor, and so is its manufacture report
// (CManufactureReport). Each answers Accept by calling the visitor's
// overload for its own kind, so code that treats the two kinds apart needs
// no dynamic_cast:
//
//   Visit(component,
//         [](const CTransformerComponent& t) { return t.Power; },
//         [](const CInductorComponent& l) { return l.DCCurrent; });
//
// The function objects given to Visit are joined into one overload set, so
// a generic lambda serves both kinds. The result is the common type of the
// two overloads' results (void when both give nothing). AsTransformer and
// AsInductor give the one kind or null.

#include <optional>
#include <type_traits>
#include <utility>

namespace toroxa
{

class CMagComponent;
class CTransformerComponent;
class CInductorComponent;
class CManufactureReport;
class CTransformerManufactureReport;
class InductorManufactureReport;

/// A visitor of one family: the transformer kind and the inductor kind.
template <class Transformer, class Inductor> class IKindVisitor
{
public:
    virtual void Visit(Transformer& transformer) = 0;
    virtual void Visit(Inductor& inductor) = 0;

protected:
    ~IKindVisitor() = default;
};

using IComponentVisitor = IKindVisitor<CTransformerComponent, CInductorComponent>;
using IConstComponentVisitor = IKindVisitor<const CTransformerComponent, const CInductorComponent>;
using IReportVisitor = IKindVisitor<CTransformerManufactureReport, InductorManufactureReport>;
using IConstReportVisitor =
    IKindVisitor<const CTransformerManufactureReport, const InductorManufactureReport>;

/// The two kinds of a visited base type (const kept).
template <class Base> struct SKindsOf;
template <> struct SKindsOf<CMagComponent>
{
    using Transformer = CTransformerComponent;
    using Inductor = CInductorComponent;
};
template <> struct SKindsOf<const CMagComponent>
{
    using Transformer = const CTransformerComponent;
    using Inductor = const CInductorComponent;
};
template <> struct SKindsOf<CManufactureReport>
{
    using Transformer = CTransformerManufactureReport;
    using Inductor = InductorManufactureReport;
};
template <> struct SKindsOf<const CManufactureReport>
{
    using Transformer = const CTransformerManufactureReport;
    using Inductor = const InductorManufactureReport;
};

/// Several function objects as one overload set.
template <class... F> struct SOverloads : F...
{
    using F::operator()...;
};

namespace detail
{
// The visitor Visit hands to Accept: it calls the overload set and keeps
// its result.
template <class Transformer, class Inductor, class Call, class Result>
class CKindCaller final : public IKindVisitor<Transformer, Inductor>
{
public:
    explicit CKindCaller(Call& call) : m_call(call) {}
    void Visit(Transformer& transformer) override { Take(transformer); }
    void Visit(Inductor& inductor) override { Take(inductor); }
    Result TakeResult()
    {
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_result);
    }

private:
    template <class Kind> void Take(Kind& kind)
    {
        if constexpr (std::is_void_v<Result>)
            m_call(kind);
        else
            m_result.emplace(m_call(kind));
    }

    Call& m_call;
    std::optional<std::conditional_t<std::is_void_v<Result>, char, Result>> m_result;
};
} // namespace detail

/// Calls the overload of the function objects that takes the kind object
/// is, and returns its result.
template <class Base, class... F> auto Visit(Base& object, F&&... functions)
{
    using Transformer = typename SKindsOf<Base>::Transformer;
    using Inductor = typename SKindsOf<Base>::Inductor;
    using Call = SOverloads<std::decay_t<F>...>;
    using Result =
        std::common_type_t<std::invoke_result_t<Call&, Transformer&>, std::invoke_result_t<Call&, Inductor&>>;
    Call call{std::forward<F>(functions)...};
    detail::CKindCaller<Transformer, Inductor, Call, Result> caller(call);
    object.Accept(caller);
    return caller.TakeResult();
}

/// The object as a transformer, or null (also for a null object).
template <class Base> typename SKindsOf<Base>::Transformer* AsTransformer(Base* object)
{
    using Transformer = typename SKindsOf<Base>::Transformer;
    if (!object)
        return nullptr;
    return Visit(
        *object, [](Transformer& t) { return &t; },
        [](typename SKindsOf<Base>::Inductor&) -> Transformer* { return nullptr; });
}

/// The object as an inductor, or null (also for a null object).
template <class Base> typename SKindsOf<Base>::Inductor* AsInductor(Base* object)
{
    using Inductor = typename SKindsOf<Base>::Inductor;
    if (!object)
        return nullptr;
    return Visit(
        *object, [](typename SKindsOf<Base>::Transformer&) -> Inductor* { return nullptr; },
        [](Inductor& l) { return &l; });
}

} // namespace toroxa
