/** The title a rename stores, or null to keep the old one (blank or unchanged text). */
export function renamedTitle(input: string, oldTitle: string): string | null {
  const title = input.trim();
  return title !== '' && title !== oldTitle ? title : null;
}
