#pragma once
// How a lookup dialog opens: the grid alone, or the grid under the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
