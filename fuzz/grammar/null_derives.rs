//! The oracle's derives: the same names and helper attribute as
//! tolvar-derive, and no output. What rustc takes with these, it parsed.

extern crate proc_macro;

use proc_macro::TokenStream;

macro_rules! null_derive {
    ($($name:ident => $func:ident),*) => {
        $(
            #[proc_macro_derive($name, attributes(has_interner))]
            pub fn $func(_: TokenStream) -> TokenStream {
                TokenStream::new()
            }
        )*
    };
}

null_derive!(
    HasInterner => has_interner,
    Visit => visit,
    SuperVisit => super_visit,
    Fold => fold,
    Zip => zip
);
