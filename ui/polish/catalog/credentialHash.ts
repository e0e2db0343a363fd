/** SHA-256 of the key's UTF-8 bytes as 64 lower-case hexadecimal digits: binds a cached list to its key without storing it. */
export async function credentialHash(apiKey: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(apiKey));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}
