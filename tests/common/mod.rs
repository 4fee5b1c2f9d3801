//! Interners shared by the end-to-end tests.

// Not every test crate uses every item.
#![allow(dead_code)]

use tolvar_ir::interner::{Interner, TargetInterner};

#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Arena;
impl Interner for Arena {}

/// An interner that `Arena` values fold into.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Other;
impl Interner for Other {}
impl TargetInterner<Arena> for Other {}
