// A reference to a callable that a function runs before it returns: the
// callbacks of the arm writers. Unlike std::function it owns nothing and
// costs neither an allocation nor a heavy header.
#pragma once

namespace tolvar {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
 public:
  // Refers to `f`, which must outlive every call made through this.
  template <typename F>
  Callback(const F& f)  // NOLINT(google-explicit-constructor): takes lambdas
      : call_(&call_object<F>) {
    target_.object = &f;
  }
  Callback(R (*f)(Args...))  // NOLINT(google-explicit-constructor)
      : call_(&call_function) {
    target_.function = f;
  }

  R operator()(Args... args) const { return call_(target_, args...); }

 private:
  union Target {
    const void* object;
    R (*function)(Args...);
  };

  template <typename F>
  static R call_object(Target t, Args... args) {
    return (*static_cast<const F*>(t.object))(args...);
  }
  static R call_function(Target t, Args... args) { return t.function(args...); }

  Target target_;
  R (*call_)(Target, Args...);
};

}  // namespace tolvar
